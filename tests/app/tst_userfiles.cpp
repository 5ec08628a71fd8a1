// The program as installed software: where its files are found, the
// user's copies of the databases it writes, the command line, the recent
// files, the hand-over from a second start and the reference database
// chosen again.

#include "common/testbase.h"
#include "app/commandline.h"
#include "app/databasechoicedialog.h"
#include "app/mainwindow.h"
#include "app/program.h"
#include "shared/programfolders.h"
#include "app/recentfiles.h"
#include "app/singleinstance.h"
#include "model/os/handover.h"
#include "shared/filenames.h"
#include "shared/startup.h"
#include "app/usercopies.h"
#include "common/scriptedprompts.h"
#include "tempsettings.h"

#include <QApplication>
#include <QComboBox>
#include <QCryptographicHash>
#include <QPushButton>
#include <QRadioButton>
#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <atomic>
#include <thread>

using namespace kelvane;
using kelvane::test::ScriptedPrompts;
using kelvane::test::TempSettings;
using Answer = UserPrompts::Answer;

namespace {

QString programDir()
{
    // qEnvironmentVariable returns an empty string when the variable is unset. The tests copy the
    // supplied databases from this folder, so it must hold them.
    return qEnvironmentVariable("KELVANE_PROGRAM_DIR");
}

// Returns a SHA-256 of the file's bytes. A file that cannot be opened gives an empty array, which
// no real hash equals, so an absent copy fails a comparison with an installed file.
QByteArray digest(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256);
}

// Truncate lets shorter content replace a longer file completely. A failing QVERIFY returns only
// from this helper, and the calling test goes on.
void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

// An installed tree: bin/ and share/kelvane/ with the supplied files,
// read-only like a package leaves them; the user's data folder elsewhere.
class InstalledTree {
public:
    // Builds bin/ and share/kelvane/ under a temporary root and copies the four supplied files
    // into the data folder.
    InstalledTree()
    {
        QDir root(m_root.path());
        root.mkpath(QStringLiteral("bin"));
        root.mkpath(QStringLiteral("share/kelvane"));
        for (const char *name : {"kelvane.mdb", "kelvanena.mdb", "kelvprint.mdb", "kelvprint.rpt"})
            QFile::copy(QDir(programDir()).filePath(QString::fromLatin1(name)), data(QString::fromLatin1(name)));
        // Test mode points QStandardPaths at a test location, so userFolder is not the real user's
        // data folder.
        QStandardPaths::setTestModeEnabled(true);
        userFolder = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
        // Any copies left from an earlier test are removed, so each test starts without user
        // copies.
        QDir(userFolder).removeRecursively();
    }
    // The copies are removed while test mode is still on, so the same location is cleared. m_root
    // removes the installed tree when it is destroyed after this.
    ~InstalledTree()
    {
        QDir(userFolder).removeRecursively();
        QStandardPaths::setTestModeEnabled(false);
    }
    QString bin() const { return QDir(m_root.path()).filePath(QStringLiteral("bin")); }
    QString data(const QString &name = {}) const
    {
        return QDir(m_root.path()).filePath(QStringLiteral("share/kelvane/") + name);
    }
    // Locates folders as an installed program would: from bin/, with the data folder given
    // relative to it.
    ProgramFolders folders() const { return locateProgramFolders(bin(), QStringLiteral("../share/kelvane")); }
    QString userFile(const QString &name) const { return QDir(userFolder).filePath(name); }

    // Set once in the constructor, while test mode is on.
    QString userFolder;

private:
    QTemporaryDir m_root;
};

} // namespace

class TestUserFiles : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init() { kelvane::test::failOnUnexpectedWarnings(); }

    void foldersOfAProgramFolder();
    void foldersOfAReadOnlyProgramFolder();
    void foldersOfAnInstalledTree();

    void firstUseCopiesWithoutAWord();
    void missingCopyIsRestoredOnlyWhenAgreed_data();
    void missingCopyIsRestoredOnlyWhenAgreed();
    void damagedCopyIsRestoredOnlyWhenAgreed_data();
    void damagedCopyIsRestoredOnlyWhenAgreed();
    void everyDamagedCopyIsKept();
    void programFolderCopiesNothing();

    void commandLine_data();
    void commandLine();

    void recentFilesKeepFourNewestFirst();
    void recentFileTexts_data();
    void recentFileTexts();

    void secondStartHandsOverItsFile_data();
    void secondStartHandsOverItsFile();
    void noRunningProgramTakesNothing();
    void programThatDoesNotAnswerIsToldOf();
    void qtSeesNothingAfterTheEnd();

    void referenceDatabaseChosenAgain_data();
    void referenceDatabaseChosenAgain();
};

void TestUserFiles::foldersOfAProgramFolder()
{
    // The supplied files lie in the program folder itself, so data is read from there and nothing
    // is per user.
    const ProgramFolders f = locateProgramFolders(programDir(), QStringLiteral("../share/kelvane"));
    QCOMPARE(f.appPath, kelvane::programFolder(programDir()));
    QCOMPARE(f.dataPath, f.appPath);
    QVERIFY(!f.perUser);
}

void TestUserFiles::foldersOfAReadOnlyProgramFolder()
{
    QTemporaryDir dir;
    writeFile(QDir(dir.path()).filePath(QStringLiteral("kelvprint.rpt")), "<html/>");
    // Owner read and execute only, so the folder cannot be written by an ordinary user.
    QFile::setPermissions(dir.path(), QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    // Measured rather than assumed, because a user allowed to write everywhere still sees the
    // folder as writable.
    const bool readOnly = !QFileInfo(dir.path()).isWritable();
    // Test mode is on only around the lookup, so any per-user folder it picks lies in the test
    // location.
    QStandardPaths::setTestModeEnabled(true);
    const ProgramFolders f = locateProgramFolders(dir.path(), QStringLiteral("../share/kelvane"));
    QStandardPaths::setTestModeEnabled(false);
    // Write permission is restored before any check or skip, so QTemporaryDir can delete the
    // folder whatever the outcome.
    QFile::setPermissions(dir.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    if (!readOnly)
        QSKIP("this user may write to any folder (root)");
    QCOMPARE(f.appPath, kelvane::programFolder(dir.path()));
    // A read-only program folder keeps its app path, but data moves to a per-user folder.
    QVERIFY(f.perUser);
    QVERIFY(f.dataPath != f.appPath);
}

void TestUserFiles::foldersOfAnInstalledTree()
{
    InstalledTree tree;
    const ProgramFolders f = tree.folders();
    // In an installed tree the app path is the share/kelvane data folder, not bin/.
    QCOMPARE(f.appPath, kelvane::programFolder(tree.data()));
    // Even where the user may write (root), each user keeps copies.
    QVERIFY(f.perUser);
    // The per-user data path is the test-mode user folder, in the same trailing-separator form as
    // programFolder gives.
    QCOMPARE(f.dataPath, kelvane::programFolder(tree.userFolder));
}

void TestUserFiles::firstUseCopiesWithoutAWord()
{
    TempSettings settings;
    InstalledTree tree;
    ScriptedPrompts prompts;
    prompts.setStrictMessages(true);
    const QByteArray original = digest(tree.data(QStringLiteral("kelvane.mdb")));

    // The first use copies the installed database into the user folder and shows nothing.
    prepareUserCopy(tree.folders(), QStringLiteral("kelvane.mdb"), referenceTables(), prompts);
    QVERIFY(prompts.shown().empty());
    // The copy has the same bytes as the installed file and can be written.
    QCOMPARE(digest(tree.userFile(QStringLiteral("kelvane.mdb"))), original);
    QVERIFY(QFileInfo(tree.userFile(QStringLiteral("kelvane.mdb"))).isWritable());

    // The next start finds it and says nothing either.
    prepareUserCopy(tree.folders(), QStringLiteral("kelvane.mdb"), referenceTables(), prompts);
    QVERIFY(prompts.shown().empty());
}

void TestUserFiles::missingCopyIsRestoredOnlyWhenAgreed_data()
{
    QTest::addColumn<bool>("agree");
    QTest::newRow("yes") << true;
    QTest::newRow("no") << false;
}

void TestUserFiles::missingCopyIsRestoredOnlyWhenAgreed()
{
    QFETCH(bool, agree);
    TempSettings settings;
    InstalledTree tree;
    ScriptedPrompts prompts;
    const QString name = QStringLiteral("kelvprint.mdb");
    // The first call creates the copy; removing it afterwards leaves a copy that was made once and
    // is now lost.
    prepareUserCopy(tree.folders(), name, printTables(), prompts);
    QVERIFY(QFile::remove(tree.userFile(name)));

    // The answer is queued before the call that asks.
    prompts.answer(agree ? Answer::Yes : Answer::No);
    prepareUserCopy(tree.folders(), name, printTables(), prompts);
    // Exactly one question, and no message after it, whichever answer is given.
    QCOMPARE(prompts.kinds(), QStringList{QStringLiteral("question")});
    QVERIFY2(prompts.lastText().contains(u"print database"_qs) && prompts.lastText().contains(u"missing"_qs),
             qPrintable(prompts.lastText()));
    // The copy is restored only after Yes.
    QCOMPARE(QFileInfo::exists(tree.userFile(name)), agree);
}

void TestUserFiles::damagedCopyIsRestoredOnlyWhenAgreed_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<bool>("agree");
    // 4096 bytes of 'x' are no database file at all.
    QTest::newRow("not-a-database-yes") << QByteArray(4096, 'x') << true;
    QTest::newRow("not-a-database-no") << QByteArray(4096, 'x') << false;
    // SQLite takes an empty file for an empty database: its tables are missing.
    QTest::newRow("empty-yes") << QByteArray() << true;
}

void TestUserFiles::damagedCopyIsRestoredOnlyWhenAgreed()
{
    QFETCH(QByteArray, content);
    QFETCH(bool, agree);
    TempSettings settings;
    InstalledTree tree;
    ScriptedPrompts prompts;
    const QString name = QStringLiteral("kelvane.mdb");
    const QByteArray original = digest(tree.data(name));
    prepareUserCopy(tree.folders(), name, referenceTables(), prompts);
    // The damage is done after a good copy exists, so the second call meets a damaged copy rather
    // than a missing one.
    writeFile(tree.userFile(name), content);

    prompts.answer(agree ? Answer::Yes : Answer::No);
    prepareUserCopy(tree.folders(), name, referenceTables(), prompts);
    // Agreed, the user is told where the damaged file went.
    QCOMPARE(prompts.kinds(), (agree ? QStringList{u"question"_qs, u"information"_qs} : QStringList{u"question"_qs}));
    // The first message, the question, calls the copy damaged.
    QVERIFY2(prompts.shown().front().text.contains(u"damaged"_qs), qPrintable(prompts.shown().front().text));
    if (agree) {
        // After Yes the copy is the installed file again, and the damaged bytes are kept under the
        // name with ".damaged" appended.
        QCOMPARE(digest(tree.userFile(name)), original);
        QFile kept(tree.userFile(name + QStringLiteral(".damaged")));
        QVERIFY(kept.open(QIODevice::ReadOnly));
        QCOMPARE(kept.readAll(), content);
    } else {
        // After No the damaged file is left in place, unchanged in size.
        QCOMPARE(QFileInfo(tree.userFile(name)).size(), content.size());
    }
    // The installed file is never changed, whichever answer is given.
    QCOMPARE(digest(tree.data(name)), original);
}

void TestUserFiles::everyDamagedCopyIsKept()
{
    // Two damaged copies before this one: a file, and a folder of that name.
    TempSettings settings;
    InstalledTree tree;
    ScriptedPrompts prompts;
    const QString name = QStringLiteral("kelvane.mdb");
    prepareUserCopy(tree.folders(), name, referenceTables(), prompts);
    const QString first = tree.userFile(name + u".damaged"_qs);
    writeFile(first, "an earlier damaged copy");
    // A folder takes the second name, so the numbering must skip taken names of either kind.
    QVERIFY(QDir().mkpath(tree.userFile(name + u".damaged-2"_qs)));
    writeFile(tree.userFile(name), QByteArray(4096, 'x'));

    prompts.answer(Answer::Yes);
    prepareUserCopy(tree.folders(), name, referenceTables(), prompts);
    // With ".damaged" and ".damaged-2" both taken, the third damaged copy goes to ".damaged-3".
    const QString third = tree.userFile(name + u".damaged-3"_qs);
    QFile kept(third);
    QVERIFY(kept.open(QIODevice::ReadOnly));
    QCOMPARE(kept.readAll(), QByteArray(4096, 'x'));
    QFile earlier(first);
    QVERIFY(earlier.open(QIODevice::ReadOnly));
    QCOMPARE(earlier.readAll(), QByteArray("an earlier damaged copy"));
    // The earlier file and the folder are left as they were.
    QVERIFY(QFileInfo(tree.userFile(name + u".damaged-2"_qs)).isDir());
    // The question named where it would go, and the user is told where it went.
    QVERIFY2(prompts.shown().front().text.contains(third), qPrintable(prompts.shown().front().text));
    QVERIFY2(prompts.lastText().contains(third), qPrintable(prompts.lastText()));
}

void TestUserFiles::programFolderCopiesNothing()
{
    TempSettings settings;
    ScriptedPrompts prompts;
    prompts.setStrictMessages(true);
    QTemporaryDir dir;
    // Both paths name the same folder and no per-user copies are asked for.
    ProgramFolders folders{kelvane::programFolder(dir.path()), kelvane::programFolder(dir.path()), false};
    prepareUserCopy(folders, QStringLiteral("kelvane.mdb"), referenceTables(), prompts);
    QVERIFY(prompts.shown().empty());
    // Nothing is copied or created when the data lives in the program folder, and nothing is
    // shown.
    QVERIFY(QDir(dir.path()).isEmpty());
}

void TestUserFiles::commandLine_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("action");
    QTest::addColumn<QString>("file");
    const int run = static_cast<int>(CommandLine::Action::Run);
    const int usage = static_cast<int>(CommandLine::Action::Usage);
    QTest::newRow("nothing") << QStringList{} << run << QString();
    QTest::newRow("one-file") << QStringList{u"office.rcf"_qs} << run << u"office.rcf"_qs;
    // After "--", an argument that starts with a dash is a file name.
    QTest::newRow("dash-file-after-end") << QStringList{u"--"_qs, u"-x.rcf"_qs} << run << u"-x.rcf"_qs;
    QTest::newRow("help") << QStringList{u"--help"_qs} << static_cast<int>(CommandLine::Action::Help) << QString();
    // A help option wins even after a file, and no file is returned.
    QTest::newRow("short-help") << QStringList{u"x.rcf"_qs, u"-h"_qs}
                                << static_cast<int>(CommandLine::Action::Help) << QString();
    QTest::newRow("version") << QStringList{u"--version"_qs} << static_cast<int>(CommandLine::Action::Version)
                             << QString();
    QTest::newRow("two-files") << QStringList{u"a.rcf"_qs, u"b.rcf"_qs} << usage << QString();
    QTest::newRow("unknown-option") << QStringList{u"--print"_qs, u"a.rcf"_qs} << usage << QString();
    // An empty argument is refused, like two files or an unknown option.
    QTest::newRow("empty-name") << QStringList{QString()} << usage << QString();
    QTest::newRow("qt option after end is a file") << QStringList{u"--"_qs, u"-reverse"_qs} << run << u"-reverse"_qs;
    // A name one character longer than os::kMaxHandOverMessage is refused on the command line.
    QTest::newRow("name longer than any path")
        << QStringList{QString(int(os::kMaxHandOverMessage) + 1, u'x')} << usage << QString();
}

void TestUserFiles::commandLine()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, action);
    QFETCH(QString, file);
    const CommandLine line = parseCommandLine(arguments);
    QCOMPARE(static_cast<int>(line.action), action);
    QCOMPARE(line.file, file);
    // A problem text is set exactly for Usage and is empty for every other action.
    QCOMPARE(line.problem.isEmpty(), line.action != CommandLine::Action::Usage);
}

void TestUserFiles::recentFilesKeepFourNewestFirst()
{
    TempSettings settings;
    QTemporaryDir dir;
    const auto path = [&dir](const char *name) { return QDir(dir.path()).filePath(QString::fromLatin1(name)); };
    {
        RecentFiles recent;
        QVERIFY(recent.files().isEmpty());
        for (const char *name : {"a.rcf", "b.rcf", "c.rcf", "d.rcf", "e.rcf"})
            recent.add(path(name));
        recent.add(path("c.rcf"));
        // Re-adding c gives c, e, d, b. The path through sub/.. names b again, so b moves to the
        // front instead of being listed twice: b, c, e, d.
        recent.add(QDir(dir.path()).filePath(QStringLiteral("sub/../b.rcf")));  // the same file once
    }
    RecentFiles stored;  // as the next start reads it
    QCOMPARE(stored.files(), (QStringList{path("b.rcf"), path("c.rcf"), path("e.rcf"), path("d.rcf")}));
    stored.remove(path("e.rcf"));
    // A fresh RecentFiles sees the removal, so remove stores the list as add does.
    QCOMPARE(RecentFiles().files(), (QStringList{path("b.rcf"), path("c.rcf"), path("d.rcf")}));
}

void TestUserFiles::recentFileTexts_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("text");
    // The menu number starts at 1 and is a mnemonic: index 0 gives "&1".
    QTest::newRow("first") << 0 << u"/home/ann/office.rcf"_qs << u"&1 /home/ann/office.rcf"_qs;
    // An ampersand in the path is doubled so the menu shows it instead of making it a mnemonic.
    QTest::newRow("ampersand-shown") << 3 << u"/home/ann/R&D.rcf"_qs << u"&4 /home/ann/R&&D.rcf"_qs;
    const QString longPath = u"/home/ann/projects/2026/customers/north/building-a/floor-3/room-12.rcf"_qs;
    // A long path keeps its first 19 and last 40 characters, joined by the ellipsis character
    // U+2026.
    QTest::newRow("long-shortened-in-middle")
        << 1 << longPath << u"&2 "_qs + longPath.left(19) + QChar(0x2026) + longPath.right(40);
}

void TestUserFiles::recentFileTexts()
{
    QFETCH(int, index);
    QFETCH(QString, path);
    QFETCH(QString, text);
    QCOMPARE(recentFileText(index, path), text);
}

void TestUserFiles::secondStartHandsOverItsFile_data()
{
    QTest::addColumn<QString>("file");
    QTest::newRow("accents and an ampersand") << u"/home/ann/ré & co.rcf"_qs;
    QTest::newRow("a newline") << u"/home/ann/a\nb.rcf"_qs;
    // fileNameFromBytes turns raw bytes that are not valid UTF-8 into a QString.
    QTest::newRow("a name that is not utf-8") << fileNameFromBytes("/home/ann/bad\xff.rcf");
}

void TestUserFiles::secondStartHandsOverItsFile()
{
    QFETCH(QString, file);
    QTemporaryDir dir;
    // The endpoint is a path in a temporary folder, in the local 8-bit encoding of file names.
    SingleInstance first(QFile::encodeName(dir.filePath(QStringLiteral("s"))).toStdString());
    QVERIFY(first.listen());
    QSignalSpy requests(&first, &SingleInstance::requested);

    // The second start is another process; a thread of its own stands in
    // for it, so that this one's event loop can answer.
    std::atomic<int> handed = -1;
    // std::jthread joins when it leaves scope, so the hand-over ends before the test's locals go
    // away.
    std::jthread second([&] { handed = int(SingleInstance::handOver(first.endpoint(), file, 20000)); });
    QTRY_COMPARE_WITH_TIMEOUT(requests.size(), 1, 20000);
    QTRY_COMPARE_WITH_TIMEOUT(handed.load(), int(os::HandOverOutcome::Taken), 20000);
    // The request's first argument is the handed-over file name.
    const QString got = requests.at(0).at(0).toString();
    QCOMPARE(got, file);
    // Equal as bytes too: a name that is not UTF-8 survives the trip unchanged.
    QCOMPARE(fileNameToBytes(got), fileNameToBytes(file));
}

void TestUserFiles::noRunningProgramTakesNothing()
{
    QTemporaryDir dir;
    // Nothing listens at this endpoint, so the outcome is NoProgram.
    QCOMPARE(SingleInstance::handOver(QFile::encodeName(dir.filePath(QStringLiteral("none"))).toStdString(), QString(), 500),
             os::HandOverOutcome::NoProgram);
}

// A program that listens but never serves (stopped, or hung): the start
// says so and ends with a failure, and hands nothing over on a retry
// either; with no program at all it runs on its own without a word.
void TestUserFiles::programThatDoesNotAnswerIsToldOf()
{
    QTemporaryDir dir;
    const std::string endpoint = QFile::encodeName(dir.filePath(QStringLiteral("s"))).toStdString();
    // The listener is kept for the whole test, so the endpoint is taken but never served.
    auto stopped = os::HandOverServer::listen(endpoint);  // and never serves
    QVERIFY(stopped.ok());

    ScriptedPrompts prompts;
    // A program that listens and does not serve makes the start end: the result holds 1, and one
    // warning is shown.
    QCOMPARE(handOverToRunning(endpoint, u"/home/ann/office.rcf"_qs, prompts, 300), std::optional<int>(1));
    QCOMPARE(prompts.kinds(), QStringList{u"warning"_qs});
    QCOMPARE(prompts.lastText(), notRespondingText());

    // Messages from the first part are cleared before the second part.
    prompts.clear();
    const std::string none = QFile::encodeName(dir.filePath(QStringLiteral("none"))).toStdString();
    // With no program at all the result is empty, meaning this start runs on, and nothing is
    // shown.
    QCOMPARE(handOverToRunning(none, QString(), prompts, 300), std::nullopt);
    QVERIFY(prompts.shown().empty());
}

void TestUserFiles::qtSeesNothingAfterTheEnd()
{
    // QApplication would take a file called "-reverse" for its option.
    const char *const withEnd[] = {"kelvane", "-style=fusion", "--", "-reverse", "-style=windows"};
    // Only the entries before "--" are counted for Qt: "kelvane" and "-style=fusion" make 2.
    QCOMPARE(qtArgumentCount(5, withEnd), 2);
    const char *const withoutEnd[] = {"kelvane", "-reverse", "x.rcf"};
    // Without "--", all three arguments are counted for Qt.
    QCOMPARE(qtArgumentCount(3, withoutEnd), 3);
    // A raw argument is turned into text the same way as fileNameFromBytes, so a name that is not
    // UTF-8 keeps its bytes.
    QCOMPARE(argumentText("bad\xff.rcf"), fileNameFromBytes("bad\xff.rcf"));
}

void TestUserFiles::referenceDatabaseChosenAgain_data()
{
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("switched");
    QTest::newRow("yes-switches") << int(Answer::Yes) << true;
    // Cancel from the Edit menu only closes the choice.
    QTest::newRow("cancel-keeps") << int(Answer::Cancel) << false;
}

void TestUserFiles::referenceDatabaseChosenAgain()
{
    QFETCH(int, answer);
    QFETCH(bool, switched);
    TempSettings settings;
    // The stored choice is the world database with International units.
    settings.write("Databasefile", QStringLiteral("kelvane.mdb"));
    settings.write("Units", QStringLiteral("0"));
    QTemporaryDir dir;
    // The supplied files are copied into a temporary program folder, so switching databases leaves
    // programDir untouched.
    for (const char *name : {"kelvane.mdb", "kelvanena.mdb", "kelvprint.mdb", "kelvprint.rpt"})
        QVERIFY(QFile::copy(QDir(programDir()).filePath(QString::fromLatin1(name)),
                            QDir(dir.path()).filePath(QString::fromLatin1(name))));
    ScriptedPrompts prompts;
    const QString world = QDir(dir.path()).filePath(QStringLiteral("kelvane.mdb"));
    Program program(StartupValues{dir.path() + u'/', world, UnitSystem::International}, prompts);
    auto *cities = program.window().findChild<QComboBox *>(QStringLiteral("cboCityName"));
    QVERIFY(cities);
    // The world database's city count is the baseline for telling whether the list was reloaded.
    const int worldCities = cities->count();
    // Set beforehand, to show that choosing a database does not clear the project's changed state.
    program.session().docChanged = true;

    bool choiceShown = false;
    // Runs once the modal choice is up. Without a modal dialog it returns, and choiceShown stays
    // false, which fails the check below.
    QTimer::singleShot(0, [&] {
        auto *dialog = qobject_cast<DatabaseChoiceDialog *>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        choiceShown = true;
        // The database in use is selected when the choice opens.
        QVERIFY(dialog->findChild<QRadioButton *>(QStringLiteral("optDataBase(0)"))->isChecked());
        dialog->findChild<QRadioButton *>(QStringLiteral("optDataBase(1)"))->click();
        dialog->findChild<QPushButton *>(QStringLiteral("cmdDone"))->click();
    });
    // The answer to the question asked when Done is clicked.
    prompts.answer(static_cast<Answer>(answer));
    // Triggering the action runs the modal choice to its end before returning.
    program.window().findChild<QAction *>(QStringLiteral("mnuEditDatabase"))->trigger();
    QVERIFY(choiceShown);

    // Yes stores the new database; Cancel keeps the old one.
    QCOMPARE(settings.read("Databasefile"), switched ? u"kelvanena.mdb"_qs : u"kelvane.mdb"_qs);
    // The unit system in use stays; only the first start sets it with the database.
    QCOMPARE(settings.read("Units"), u"0"_qs);
    QCOMPARE(program.context().databaseFile,
             switched ? QDir(dir.path()).filePath(QStringLiteral("kelvanena.mdb")) : world);
    // The city list is reloaded only when the database changes, and in both cases its first entry
    // is selected.
    QCOMPARE(cities->count() != worldCities, switched);
    QCOMPARE(cities->currentIndex(), 0);
    QVERIFY(program.session().docChanged);
}

QTEST_MAIN(TestUserFiles)
#include "tst_userfiles.moc"
