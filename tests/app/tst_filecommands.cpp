// New, Open, Save, Save As and the save-changes question, with scripted
// answers, and what each leaves behind when loading, refilling or saving
// fails.

#include "common/testbase.h"
#include "app/filecommands.h"
#include "app/mainwindow.h"
#include "app/projectdocument.h"
#include "common/scriptedprompts.h"
#include "fakescreens.h"
#include "model/projectfile.h"
#include "shared/filenames.h"
#include "tempsettings.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <filesystem>
#include <fstream>
#include <iterator>

using namespace kelvane;
using kelvane::test::FakeShell;
using kelvane::test::ScriptedPrompts;
using Answer = UserPrompts::Answer;

namespace {

// One shell per test, with a changed project: height 3000 mm.
struct Fixture {
    Fixture()
        : context{session, prompts, QStringLiteral("/opt/kelvane/"), QStringLiteral("/opt/kelvane/kelvane.mdb")},
          shell(context)
    {
        // Editing the height marks the project changed, and clearing the prompts afterwards leaves
        // each test to see only the prompts its own command shows.
        edit(3000);
        prompts.clear();
    }

    void edit(int height)
    {
        // A failing QVERIFY here returns only from edit, not from the calling test, but the
        // failure is still recorded against that test.
        shell.frm1->heightBox()->setText(QString::number(height));
        QVERIFY(session.docChanged);
    }

    FileCommands &files() { return shell.window.fileCommands(); }
    QString caption() const { return kelvane::test::shownCaption(shell.window); }
    // Joins with a forward slash inside the temporary folder, so every file a test names is
    // removed together with that folder.
    QString path(const QString &name) const { return dir.path() + u'/' + name; }

    // Returns the encoded bytes so that a caller can later compare a file's contents with what was
    // written; it returns an empty array if the file cannot be opened.
    QByteArray writeProject(const QString &name, const ProjectRecord &record)
    {
        const std::string bytes = encodeProject(record);
        QFile f(path(name));
        if (!f.open(QIODevice::WriteOnly))
            return {};
        f.write(bytes.data(), static_cast<qint64>(bytes.size()));
        return QByteArray::fromStdString(bytes);
    }

    QTemporaryDir dir;
    Session session;
    ScriptedPrompts prompts;
    // The context is built from session and prompts, and shell from context, so these members must
    // stay declared in this order: members are constructed in declaration order, not initializer
    // order.
    AppContext context;
    FakeShell shell;
};

// Builds the expected prompt kinds and shell logs from plain literals.
QStringList strings(std::initializer_list<const char *> items)
{
    QStringList list;
    for (const char *item : items)
        list << QString::fromUtf8(item);
    return list;
}

// Only the height differs from the default project; the tests read the default as 2000, the height
// New and a failed Open go back to.
ProjectRecord projectWithHeight(int height)
{
    ProjectRecord r = defaultProject();
    r.WallHeight = height;
    return r;
}

} // namespace

class TestFileCommands : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // QtTest runs this before each test function and before each of its data rows.
    void init() { kelvane::test::failOnUnexpectedWarnings(); }
    void newProject_data();
    void newProject();
    void newAfterFailedSaveKeepsProject();
    void openCancelledKeepsProject_data();
    void openCancelledKeepsProject();
    void openLoadsAndRefills();
    void openInAmericanUnitsIsNotChanged();
    void nameThatIsNotUtf8OpensAndSavesItsFile();
    void openFailures_data();
    void openFailures();
    void openPositionOutsideListGivesNewProject();
    void saveOnlyWhenChanged();
    void saveUntitledAsksForName_data();
    void saveUntitledAsksForName();
    void saveAsAlwaysSaves();
    void saveFailures_data();
    void saveFailures();
};

void TestFileCommands::newProject_data()
{
    // The answers are kept as ints and cast back to Answer in newProject.
    QTest::addColumn<QList<int>>("answers");  // to the save-changes question
    QTest::addColumn<QStringList>("files");   // file dialog answers ("" = cancel)
    QTest::addColumn<bool>("reset");
    QTest::addColumn<bool>("savedFile");
    const int yes = int(Answer::Yes), no = int(Answer::No), cancel = int(Answer::Cancel);
    QTest::newRow("no discards") << QList<int>{no} << QStringList{} << true << false;
    QTest::newRow("cancel keeps") << QList<int>{cancel} << QStringList{} << false << false;
    // An empty name in the files column becomes an empty optional, which is how the scripted
    // dialog is cancelled.
    QTest::newRow("yes dialog cancelled keeps") << QList<int>{yes} << QStringList{QString()} << false << false;
    QTest::newRow("yes saves then resets") << QList<int>{yes} << QStringList{QStringLiteral("kept.rcf")} << true
                                            << true;
}

void TestFileCommands::newProject()
{
    QFETCH(QList<int>, answers);
    QFETCH(QStringList, files);
    QFETCH(bool, reset);
    QFETCH(bool, savedFile);
    Fixture f;
    for (int a : answers)
        f.prompts.answer(static_cast<Answer>(a));
    for (const QString &file : files)
        f.prompts.answerFile(file.isEmpty() ? std::nullopt : std::optional<QString>(f.path(file)));
    // The log is cleared so that only the refills caused by New are compared below.
    f.shell.log.clear();

    f.files().New();

    QVERIFY(f.prompts.allAnswersUsed());
    QCOMPARE(f.prompts.shown().front().text, QStringLiteral("Save changes in current file?"));
    // A reset gives the default height of 2000; otherwise the fixture's edited 3000 is still in
    // memory.
    QCOMPARE(f.session.record.WallHeight, reset ? 2000 : 3000);
    QCOMPARE(f.session.docChanged, !reset);
    // A kept project is still changed: the caption carries the mark.
    QCOMPARE(f.caption(), reset ? QStringLiteral("Kelvane 2.0e - Untitled") : QStringLiteral("Kelvane 2.0e - Untitled*"));
    if (reset) {
        // After a reset, each of the four screens refills in order, and then a single
        // recalculation follows.
        QCOMPARE(f.shell.log, strings({"frm1.refill", "frm2.refill", "frm3.refill", "frm4.refill", "recalculate"}));
        QCOMPARE(f.shell.frm1->heightBox()->text(), QStringLiteral("2000 mm"));
    }
    if (savedFile) {
        // The saved file holds the project as it was before New replaced it, so its height is
        // 3000, not 2000.
        auto saved = loadProjectFile(f.path(QStringLiteral("kept.rcf")).toStdString());
        QVERIFY(saved.ok());
        QCOMPARE(saved.value().WallHeight, 3000);
    }
}

void TestFileCommands::newAfterFailedSaveKeepsProject()
{
    Fixture f;
    f.prompts.answer(Answer::Yes);
    // The temporary folder has no subfolder named missing, so writing here fails.
    f.prompts.answerFile(f.path(QStringLiteral("missing/x.rcf")));
    f.files().New();
    // The save failed, so New stops: the project stays, still changed.
    QCOMPARE(f.prompts.kinds(), strings({"question", "save", "warning"}));
    QCOMPARE(f.session.record.WallHeight, 3000);
    QVERIFY(f.session.docChanged);
    QCOMPARE(f.caption(), QStringLiteral("Kelvane 2.0e - Untitled*"));
}

void TestFileCommands::openCancelledKeepsProject_data()
{
    QTest::addColumn<int>("answer");
    QTest::addColumn<QStringList>("asked");
    QTest::newRow("cancel at question") << int(Answer::Cancel) << strings({"question"});
    // Answering No skips saving and reaches the open dialog, whose answer is then cancelled.
    QTest::newRow("no then dialog cancelled") << int(Answer::No) << strings({"question", "open"});
}

void TestFileCommands::openCancelledKeepsProject()
{
    QFETCH(int, answer);
    QFETCH(QStringList, asked);
    Fixture f;
    f.prompts.answer(static_cast<Answer>(answer));
    // A file answer is queued only in the row where the open dialog is expected to appear.
    if (asked.contains(QStringLiteral("open")))
        f.prompts.answerFile(std::nullopt);
    f.files().Open();
    QCOMPARE(f.prompts.kinds(), asked);
    if (asked.contains(QStringLiteral("open")))
        QCOMPARE(f.prompts.shown().back().text, QStringLiteral("Open Data File"));
    QCOMPARE(f.session.record.WallHeight, 3000);
    QVERIFY(f.session.docChanged);
    QCOMPARE(f.session.currentFileName, std::string("Untitled"));
}

void TestFileCommands::openLoadsAndRefills()
{
    Fixture f;
    // The file on disk has height 3500, so the loaded value can be told apart from the fixture's
    // 3000.
    f.writeProject(QStringLiteral("office.rcf"), projectWithHeight(3500));
    f.prompts.answer(Answer::No);
    f.prompts.answerFile(f.path(QStringLiteral("office.rcf")));
    f.files().Open();
    // A name typed without its extension gets ".rcf", as in Save As.
    QCOMPARE(f.prompts.lastDefaultSuffix(), QStringLiteral("rcf"));
    QCOMPARE(f.session.record.WallHeight, 3500);
    QCOMPARE(f.shell.frm1->heightBox()->text(), QStringLiteral("3500 mm"));
    // The loaded project counts as unchanged even though it replaced a changed one, and the
    // caption below therefore carries no mark.
    QVERIFY(!f.session.docChanged);
    QCOMPARE(f.caption(), QStringLiteral("Kelvane 2.0e - ") + f.path(QStringLiteral("office.rcf")));
}

void TestFileCommands::nameThatIsNotUtf8OpensAndSavesItsFile()
{
    // A name in another locale's bytes: the file itself opens and is
    // saved, and the caption shows the byte as the replacement character.
    Fixture f;
    // encodeName gives the folder in the local 8-bit encoding; a 0xFF byte is then appended, which
    // is never valid in UTF-8.
    const std::string folder = QFile::encodeName(f.dir.path()).toStdString();
    const std::string bytes = folder + "/bad\xff.rcf";
    {
        const std::string record = encodeProject(projectWithHeight(3500));
        // std::ofstream is given the raw bytes as its name, so the file is created under exactly
        // that byte name.
        std::ofstream out(bytes, std::ios::binary);
        out.write(record.data(), static_cast<std::streamsize>(record.size()));
    }
    f.prompts.answer(Answer::No);
    // OpenFile skips the open dialog, but the save-changes question is still asked, and No answers
    // it.
    f.files().OpenFile(fileNameFromBytes(bytes));
    QCOMPARE(f.session.record.WallHeight, 3500);
    QCOMPARE(f.caption(), u"Kelvane 2.0e - "_qs + f.dir.path() + u"/bad\uFFFD.rcf"_qs);

    f.edit(2800);
    f.prompts.clear();
    f.files().Save();
    // A titled file saves without any prompt, straight to the byte-named file.
    QCOMPARE(f.prompts.kinds(), QStringList());
    std::ifstream in(bytes, std::ios::binary);
    const std::string saved{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    QCOMPARE(saved, encodeProject(f.session.record));
    // The stream is closed before the file is removed below.
    in.close();
    // Nothing beside it; Qt's own file calls do not reach such a name.
    const auto entries = std::distance(std::filesystem::directory_iterator(folder), {});
    std::filesystem::remove(bytes);
    QCOMPARE(entries, 1);
}

void TestFileCommands::openInAmericanUnitsIsNotChanged()
{
    Fixture f;
    // The unit system is switched before opening, so the heights are shown in inches from the
    // start.
    f.shell.window.switchUnits(1);
    f.writeProject(QStringLiteral("office.rcf"), projectWithHeight(2000));
    f.prompts.answer(Answer::No);
    f.prompts.answerFile(f.path(QStringLiteral("office.rcf")));
    f.files().Open();
    // Shown as whole inches and stored back from them, yet not "changed".
    QCOMPARE(f.shell.frm1->heightBox()->text(), QStringLiteral("79 in"));
    // A worked example: 2000 mm is 78.74 in, shown as 79 in, and 79 × 25.4 = 2006.6 mm, which
    // rounds to 2007 when stored back.
    QCOMPARE(f.session.record.WallHeight, 2007);
    QVERIFY(!f.session.docChanged);
    // Nothing to save: Save asks nothing.
    f.prompts.clear();
    f.files().Save();
    QVERIFY(f.prompts.shown().empty());
}

void TestFileCommands::openFailures_data()
{
    // A null array means no file is written. QByteArray("", 0) is empty but not null, so the
    // empty-file row still creates a zero-byte file.
    QTest::addColumn<QByteArray>("content");  // empty: no file at all
    QTest::addColumn<bool>("directory");
    QTest::addColumn<QString>("reason");
    QTest::newRow("missing file") << QByteArray() << false << "No such file or directory";
    // 1235 bytes is one short of the 1236 bytes that saveAsAlwaysSaves finds in a saved project.
    QTest::newRow("shorter than a record") << QByteArray(1235, '\0') << false << "1235";
    QTest::newRow("empty file") << QByteArray("", 0) << false << "0";
    // Opening a folder instead of a file must fail with a message that names a directory.
    QTest::newRow("a folder") << QByteArray() << true << "directory";
}

void TestFileCommands::openFailures()
{
    QFETCH(QByteArray, content);
    QFETCH(bool, directory);
    QFETCH(QString, reason);
    Fixture f;
    const QString file = f.path(QStringLiteral("bad.rcf"));
    if (directory) {
        QVERIFY(QDir().mkpath(file));
    } else if (!content.isNull()) {
        QFile out(file);
        QVERIFY(out.open(QIODevice::WriteOnly));
        out.write(content);
    }
    f.prompts.answer(Answer::No);
    f.prompts.answerFile(file);
    f.files().Open();

    QCOMPARE(f.prompts.kinds(), strings({"question", "open", "warning"}));
    const QString message = f.prompts.lastText();
    // Each open failure message starts with the full path followed by a newline, and the reason
    // comes after it.
    QVERIFY2(message.startsWith(file + u'\n'), qPrintable(message));
    QVERIFY2(message.contains(reason), qPrintable(message));
    // A new default project, shown and unchanged.
    QCOMPARE(f.session.currentFileName, std::string("Untitled"));
    QCOMPARE(f.session.record.WallHeight, 2000);
    QCOMPARE(f.shell.frm1->heightBox()->text(), QStringLiteral("2000 mm"));
    QVERIFY(!f.session.docChanged);
    QCOMPARE(f.caption(), QStringLiteral("Kelvane 2.0e - Untitled"));
}

void TestFileCommands::openPositionOutsideListGivesNewProject()
{
    Fixture f;
    ProjectRecord r = projectWithHeight(3500);
    // The record is written with a RoomConstr value that the refill turns down with the warning
    // checked below.
    r.RoomConstr = 7;
    f.writeProject(QStringLiteral("odd.rcf"), r);
    f.prompts.answer(Answer::No);
    f.prompts.answerFile(f.path(QStringLiteral("odd.rcf")));
    // The log is cleared so that only the refills caused by this Open are compared.
    f.shell.log.clear();
    f.files().Open();

    QCOMPARE(f.prompts.kinds(), strings({"question", "open", "warning"}));
    QCOMPARE(f.prompts.lastText(), f.path(QStringLiteral("odd.rcf"))
                                       + QStringLiteral("\nInvalid property value\nA new project stands in its place."));
    QCOMPARE(f.session.currentFileName, std::string("Untitled"));
    QCOMPARE(f.session.record, defaultProject());
    QVERIFY(!f.session.docChanged);
    // The first refill stopped at frm1; the second ran through.
    QCOMPARE(f.shell.log, strings({"frm1.refill", "frm1.refill", "frm2.refill", "frm3.refill", "frm4.refill",
                                       "recalculate"}));
}

void TestFileCommands::saveOnlyWhenChanged()
{
    Fixture f;
    // An untitled project that is unchanged gives Save nothing to do.
    f.session.docChanged = false;
    f.files().Save();  // untitled and unchanged: no dialog at all
    QVERIFY(f.prompts.shown().empty());

    // A titled, changed project saves without asking.
    f.session.currentFileName = f.path(QStringLiteral("a.rcf")).toStdString();
    f.edit(4000);
    f.files().Save();
    QVERIFY(f.prompts.shown().empty());
    QVERIFY(!f.session.docChanged);
    QCOMPARE(loadProjectFile(f.session.currentFileName).value().WallHeight, 4000);
}

void TestFileCommands::saveUntitledAsksForName_data()
{
    QTest::addColumn<bool>("cancel");
    QTest::newRow("name given") << false;
    QTest::newRow("dialog cancelled") << true;
}

void TestFileCommands::saveUntitledAsksForName()
{
    QFETCH(bool, cancel);
    Fixture f;
    const QString file = f.path(QStringLiteral("office.rcf"));
    // An empty optional cancels the dialog; otherwise it answers with the full path.
    f.prompts.answerFile(cancel ? std::nullopt : std::optional<QString>(file));
    f.files().Save();
    QCOMPARE(f.prompts.kinds(), strings({"save"}));
    QCOMPARE(f.prompts.shown().front().text, QStringLiteral("Save Data File As"));
    // For an untitled project, the save dialog is offered the name Untitled.
    QCOMPARE(f.prompts.lastInitialName(), QStringLiteral("Untitled"));
    QCOMPARE(QFile::exists(file), !cancel);
    QCOMPARE(f.session.docChanged, cancel);
    QCOMPARE(f.caption(), QStringLiteral("Kelvane 2.0e - ") + (cancel ? QStringLiteral("Untitled*") : file));
}

void TestFileCommands::saveAsAlwaysSaves()
{
    Fixture f;
    // The project is marked unchanged to show that Save As writes anyway.
    f.session.docChanged = false;
    const QString file = f.path(QStringLiteral("copy.rcf"));
    f.prompts.answerFile(file);
    f.files().SaveAs();
    // A saved project takes 1236 bytes.
    QCOMPARE(QFile(file).size(), qint64(1236));
    QCOMPARE(f.caption(), QStringLiteral("Kelvane 2.0e - ") + file);

    // The dialog starts from the current name; cancelling changes nothing.
    f.prompts.answerFile(std::nullopt);
    f.files().SaveAs();
    // The second dialog starts from the full path the first Save As gave.
    QCOMPARE(f.prompts.lastInitialName(), file);
    QCOMPARE(f.session.currentFileName, file.toStdString());
}

void TestFileCommands::saveFailures_data()
{
    QTest::addColumn<QString>("target");
    QTest::addColumn<bool>("readOnly");
    QTest::newRow("missing folder") << "nosuch/office.rcf" << false;
    QTest::newRow("read only file") << "locked.rcf" << true;
    QTest::newRow("a folder") << "folder.rcf" << false;
}

void TestFileCommands::saveFailures()
{
    QFETCH(QString, target);
    QFETCH(bool, readOnly);
    Fixture f;
    const QString file = f.path(target);
    QByteArray before;
    if (readOnly) {
        // The file is written first so its bytes can be checked as untouched after the save fails
        // on the read-only file.
        before = f.writeProject(target, projectWithHeight(2500));
        // The permissions keep only read rights for owner, group and others, so the file cannot be
        // opened for writing.
        QVERIFY(QFile::setPermissions(file, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
    }
    // This row makes a directory under the target name, so the save must fail on it.
    if (target == QLatin1String("folder.rcf"))
        QVERIFY(QDir().mkpath(file));

    f.prompts.answerFile(file);
    f.files().SaveAs();
    QCOMPARE(f.prompts.kinds(), strings({"save", "warning"}));
    QVERIFY2(f.prompts.lastText().startsWith(file + u'\n'), qPrintable(f.prompts.lastText()));
    // The project stays in memory, still changed, now untitled.
    QCOMPARE(f.session.record.WallHeight, 3000);
    // A failed Save As leaves the project changed and drops its name, as the caption below shows.
    QVERIFY(f.session.docChanged);
    QCOMPARE(f.caption(), QStringLiteral("Kelvane 2.0e - Untitled*"));
    if (readOnly) {
        QFile old(file);
        QVERIFY(old.open(QIODevice::ReadOnly));
        QCOMPARE(old.readAll(), before);
    }

    // ... and Save asks for a name again, and saves it elsewhere.
    const QString elsewhere = f.path(QStringLiteral("elsewhere.rcf"));
    f.prompts.clear();
    f.prompts.answerFile(elsewhere);
    f.files().Save();
    // Because the failed Save As left the project untitled, Save shows the save dialog again
    // instead of writing straight to a file.
    QCOMPARE(f.prompts.kinds(), strings({"save"}));
    QVERIFY(!f.session.docChanged);
    QCOMPARE(loadProjectFile(elsewhere.toStdString()).value().WallHeight, 3000);
}

QTEST_MAIN(TestFileCommands)
#include "tst_filecommands.moc"
