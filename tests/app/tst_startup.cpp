// Start-up: the program folder, the "Units" setting, the first-start
// database choice and the settings store's failures.

#include "common/testbase.h"
#include "app/databasechoicedialog.h"
#include "common/scriptedprompts.h"
#include "shared/settings.h"
#include "shared/startup.h"
#include "tempsettings.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QtTest>

using namespace kelvane;
using kelvane::test::ScriptedPrompts;
using kelvane::test::TempSettings;
using Answer = UserPrompts::Answer;

// Registers UnitSystem with Qt's meta-type system, which QTest::addColumn<UnitSystem> and QFETCH
// need before a data row can carry the enum.
Q_DECLARE_METATYPE(kelvane::UnitSystem)

namespace {

// The program folder handed to StartUp. The tests expect every returned path to be built from it
// with one separator added and converted to native form.
const QString kAppDir = QStringLiteral("/opt/kelvane");

// A chooser that stores a choice the way the dialog does, and counts calls.
struct StoringChooser {
    // Counts invocations, so a test can tell whether StartUp asked for a choice at all, or how
    // often.
    int calls = 0;
    QString databaseFile;
    QString units;
    // StartUp calls this as its chooser. Its result tells StartUp whether a choice was stored or
    // the user ended the program.
    Result<ChoiceOutcome> operator()()
    {
        ++calls;
        // An empty databaseFile stands for a user who ended the program. It returns Ended before
        // anything is written, so the settings stay empty, as firstStartEndedByUser checks.
        if (databaseFile.isEmpty())
            return ChoiceOutcome::Ended;
        // Both keys are written before Stored is returned, so StartUp finds them when it reads the
        // settings again after this call.
        WriteStartupSetting(QStringLiteral("Databasefile"), databaseFile);
        WriteStartupSetting(QStringLiteral("Units"), units);
        return ChoiceOutcome::Stored;
    }
};

} // namespace

class TestStartup : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // QtTest runs init before every test function, so the call covers each data row as well.
    void init() { kelvane::test::failOnUnexpectedWarnings(); }
    void programFolder_data();
    void programFolder();
    void unitsFromSetting_data();
    void unitsFromSetting();

    void laterStartUsesStoredValues_data();
    void laterStartUsesStoredValues();
    void firstStartAsksUntilStored();
    void firstStartEndedByUser();
    void unreadableSettingsEndStartUp();

    // From here on, DatabaseChoiceDialog is driven directly. Only firstStartThroughRealDialog
    // reaches it through StartUp.
    void dialogOpensOnFirstOption();
    void dialogAnswers_data();
    void dialogAnswers();
    void dialogWindowCloseEndsWithoutQuestion();
    void dialogReportsUnwritableSettings();
    void firstStartThroughRealDialog();
};

void TestStartup::programFolder_data()
{
    QTest::addColumn<QString>("dir");
    QTest::addColumn<QString>("expected");
    // Paths are written with '/' here. The test function converts the expected value to native
    // separators.
    QTest::newRow("folder gets separator") << "/opt/kelvane" << "/opt/kelvane/";
    QTest::newRow("separator not doubled") << "/opt/kelvane/" << "/opt/kelvane/";
    QTest::newRow("root stays root") << "/" << "/";
    // Blanks on both sides, including a tab, are removed before the separator is added.
    QTest::newRow("blanks trimmed") << "  /opt/kelvane \t" << "/opt/kelvane/";
}

void TestStartup::programFolder()
{
    QFETCH(QString, dir);
    QFETCH(QString, expected);
    // Comparing against QDir::toNativeSeparators(expected) lets the same rows hold where the
    // native separator is a backslash.
    QCOMPARE(kelvane::programFolder(dir), QDir::toNativeSeparators(expected));
}

// The setting's text is rounded half to even, and only a result of exactly 1 selects American.
// "1.4" rounds to 1 and gives American. "1.5" rounds to 2 and "0.5" to 0, so both give
// International. Text, negatives and a value as large as 1e300 all fall back to International.
void TestStartup::unitsFromSetting_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<UnitSystem>("expected");
    const auto I = UnitSystem::International;
    const auto A = UnitSystem::American;
    // Empty text counts as no setting and gives the International default.
    QTest::newRow("absent") << "" << I;
    QTest::newRow("zero") << "0" << I;
    QTest::newRow("one") << "1" << A;
    QTest::newRow("one with blanks") << " 1 " << A;
    QTest::newRow("rounds down to one") << "1.4" << A;
    QTest::newRow("half to even two") << "1.5" << I;
    QTest::newRow("half to even zero") << "0.5" << I;
    QTest::newRow("two") << "2" << I;
    QTest::newRow("minus one") << "-1" << I;
    QTest::newRow("text") << "American" << I;
    QTest::newRow("huge") << "1e300" << I;
}

void TestStartup::unitsFromSetting()
{
    QFETCH(QString, text);
    QFETCH(UnitSystem, expected);
    QCOMPARE(kelvane::unitsFromSetting(text), expected);
}

void TestStartup::laterStartUsesStoredValues_data()
{
    // Every row stores Databasefile, so this is a later start and the chooser must not be called.
    QTest::addColumn<QString>("databaseFile");
    QTest::addColumn<QString>("units");
    QTest::addColumn<UnitSystem>("expected");
    QTest::newRow("world international") << "kelvane.mdb" << "0" << UnitSystem::International;
    // The unit system of the last exit wins over the one stored with the choice.
    QTest::newRow("world switched to american") << "kelvane.mdb" << "1" << UnitSystem::American;
    // An empty units column means no Units key is written at all (see the check before
    // settings.write). The result is then the International default.
    QTest::newRow("units missing") << "kelvanena.mdb" << "" << UnitSystem::International;
    // A missing database file is used unchanged; the screens report it.
    QTest::newRow("missing database kept") << "nosuch.mdb" << "1" << UnitSystem::American;
}

void TestStartup::laterStartUsesStoredValues()
{
    QFETCH(QString, databaseFile);
    QFETCH(QString, units);
    QFETCH(UnitSystem, expected);
    // The settings written here are the ones StartUp reads, as the expected values below show.
    TempSettings settings;
    settings.write("Databasefile", databaseFile);
    if (!units.isEmpty())
        settings.write("Units", units);

    ScriptedPrompts prompts;
    prompts.setStrictMessages(true);
    StoringChooser chooser;
    // std::ref keeps the chooser object itself in the call, so whatever StartUp does with the
    // callable, the count lands in chooser.calls.
    const StartupResult r = StartUp(kAppDir, prompts, std::ref(chooser));
    QCOMPARE(r.outcome, StartupOutcome::Ready);
    QCOMPARE(chooser.calls, 0);
    // appPath is kAppDir with one trailing separator. databaseFile is that folder joined with the
    // stored name, for example "/opt/kelvane/" + "kelvane.mdb".
    QCOMPARE(r.values.appPath, QDir::toNativeSeparators(kAppDir + u'/'));
    QCOMPARE(r.values.databaseFile, QDir::toNativeSeparators(kAppDir + u'/') + databaseFile);
    QCOMPARE(r.values.units, expected);
}

void TestStartup::firstStartAsksUntilStored()
{
    TempSettings settings;
    ScriptedPrompts prompts;
    prompts.setStrictMessages(true);
    // The first call stores nothing but does not end (as a dialog that
    // closed without a choice would): start-up must ask again.
    int calls = 0;
    // The explicit return type makes the lambda yield Result<ChoiceOutcome>, as StoringChooser
    // does; otherwise its type would be deduced from the bare enum.
    const StartupResult r = StartUp(kAppDir, prompts, [&]() -> Result<ChoiceOutcome> {
        // Only the second call writes the keys. The first returns Stored with nothing stored.
        if (++calls == 2) {
            WriteStartupSetting(QStringLiteral("Databasefile"), QStringLiteral("kelvanena.mdb"));
            WriteStartupSetting(QStringLiteral("Units"), QStringLiteral("1"));
        }
        return ChoiceOutcome::Stored;
    });
    // Exactly two calls: StartUp stops asking as soon as a Databasefile is found.
    QCOMPARE(calls, 2);
    QCOMPARE(r.outcome, StartupOutcome::Ready);
    QVERIFY(r.values.databaseFile.endsWith(QStringLiteral("kelvanena.mdb")));
    // The Units value "1" written on the second call gives American.
    QCOMPARE(r.values.units, UnitSystem::American);
}

void TestStartup::firstStartEndedByUser()
{
    TempSettings settings;
    ScriptedPrompts prompts;
    prompts.setStrictMessages(true);
    StoringChooser chooser;  // no database: the user ended the program
    // Ended from the first call ends start-up at once, without asking again.
    QCOMPARE(StartUp(kAppDir, prompts, std::ref(chooser)).outcome, StartupOutcome::Ended);
    QCOMPARE(chooser.calls, 1);
    QCOMPARE(settings.read("Databasefile"), QString());
}

void TestStartup::unreadableSettingsEndStartUp()
{
    TempSettings settings;
    // A folder where the settings file should be: it cannot be read (even by root).
    QVERIFY(QDir(settings.folder()).mkpath(QStringLiteral("Kelvane/Kelvane 2.0e.ini")));
    ScriptedPrompts prompts;
    StoringChooser chooser;
    // The read failure ends start-up before any choice is offered, hence the zero count below.
    QCOMPARE(StartUp(kAppDir, prompts, std::ref(chooser)).outcome, StartupOutcome::Failed);
    // One warning and no other message.
    QCOMPARE(prompts.kinds(), QStringList{QStringLiteral("warning")});
    QVERIFY2(prompts.lastText().contains(QStringLiteral("Kelvane 2.0e.ini")), qPrintable(prompts.lastText()));
    // Said as what it is, not as a permission problem.
    QVERIFY2(prompts.lastText().endsWith(QStringLiteral(": it is a folder, not a file.")), qPrintable(prompts.lastText()));
    QCOMPARE(chooser.calls, 0);
}

void TestStartup::dialogOpensOnFirstOption()
{
    ScriptedPrompts prompts;
    // No answer is scripted: opening and showing the dialog must not ask anything.
    DatabaseChoiceDialog dialog(prompts);
    dialog.show();
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Kelvane Database Choice"));
    const auto labels = dialog.findChildren<QLabel *>();
    QVERIFY(std::any_of(labels.begin(), labels.end(), [](QLabel *l) {
        return l->text() == QStringLiteral("Choose one of the two databases supplied with the program, consisting "
                                           "of the different climatic data sets:");
    }));
    // The options are found by object name with an index in parentheses. Index 0 is the world set,
    // index 1 the North American one.
    auto *world = dialog.findChild<QRadioButton *>(QStringLiteral("optDataBase(0)"));
    auto *america = dialog.findChild<QRadioButton *>(QStringLiteral("optDataBase(1)"));
    QVERIFY(world && america);
    QCOMPARE(world->text(), QStringLiteral("Countries of the World"));
    QCOMPARE(america->text(), QStringLiteral("USA, Canada, Mexico"));
    // The first option starts checked, and chosenDatabaseCaption reports the checked option's
    // text.
    QVERIFY(world->isChecked());
    QCOMPARE(dialog.chosenDatabaseCaption(), QStringLiteral("Countries of the World"));
    QCOMPARE(dialog.findChild<QPushButton *>(QStringLiteral("cmdDone"))->text(), QStringLiteral("Done"));
    // Neither a minimize nor a maximize button hint is set on the window.
    QVERIFY(!(dialog.windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint)));
}

void TestStartup::dialogAnswers_data()
{
    QTest::addColumn<int>("option");
    // Answers are kept as plain ints in the row and cast back to Answer when they are scripted.
    QTest::addColumn<QList<int>>("answers");  // UserPrompts::Answer values, in order
    QTest::addColumn<bool>("stored");
    QTest::addColumn<QString>("databaseFile");
    QTest::addColumn<QString>("units");
    QTest::addColumn<bool>("accessible");  // the option chosen by an assistive technology's Toggle
    const int yes = int(Answer::Yes), no = int(Answer::No), cancel = int(Answer::Cancel);
    // Option 0 stores "kelvane.mdb" with Units "0"; option 1 stores "kelvanena.mdb" with Units
    // "1". The database choice also sets the unit system.
    QTest::newRow("world yes") << 0 << QList<int>{yes} << true << "kelvane.mdb" << "0" << false;
    QTest::newRow("america yes") << 1 << QList<int>{yes} << true << "kelvanena.mdb" << "1" << false;
    // No keeps the dialog open, and a second Done asks the same question again.
    QTest::newRow("no then yes same option") << 1 << QList<int>{no, yes} << true << "kelvanena.mdb" << "1" << false;
    // Cancel ends the dialog and stores nothing, so both settings read back as empty strings.
    QTest::newRow("cancel ends") << 1 << QList<int>{cancel} << false << "" << "" << false;
    QTest::newRow("no then cancel ends") << 0 << QList<int>{no, cancel} << false << "" << "" << false;
    QTest::newRow("america toggled by an assistive technology")
        << 1 << QList<int>{yes} << true << "kelvanena.mdb" << "1" << true;
}

void TestStartup::dialogAnswers()
{
    QFETCH(int, option);
    QFETCH(QList<int>, answers);
    QFETCH(bool, stored);
    QFETCH(QString, databaseFile);
    QFETCH(QString, units);
    QFETCH(bool, accessible);

    TempSettings settings;
    ScriptedPrompts prompts;
    DatabaseChoiceDialog dialog(prompts);
    dialog.show();
    auto *chosen = dialog.findChild<QRadioButton *>(QStringLiteral("optDataBase(%1)").arg(option));
    // The accessible path changes the button through its Toggle action rather than a mouse click.
    // The dialog must then follow the button's checked state, not only clicks.
    if (accessible)
        QAccessible::queryAccessibleInterface(chosen)->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
    else
        QTest::mouseClick(chosen, Qt::LeftButton);
    auto *done = dialog.findChild<QPushButton *>(QStringLiteral("cmdDone"));
    const QString caption = option == 0 ? QStringLiteral("Countries of the World") : QStringLiteral("USA, Canada, Mexico");
    // Each answer is queued before its Done click, one question per click.
    for (int a : answers) {
        prompts.answer(static_cast<Answer>(a));
        QTest::mouseClick(done, Qt::LeftButton);
        // The question names the caption of the option chosen, not of the default one.
        QCOMPARE(prompts.lastText(),
                 QStringLiteral("You have chosen '%1' database. Do you want to set it up?").arg(caption));
        // After No the dialog stays up, the chosen option stays checked, and nothing has been
        // written yet.
        if (a == int(Answer::No)) {
            QVERIFY(dialog.isVisible());
            QVERIFY(dialog.findChild<QRadioButton *>(QStringLiteral("optDataBase(%1)").arg(option))->isChecked());
            QCOMPARE(settings.read("Databasefile"), QString());
        }
    }
    // After the last answer the dialog is hidden and its outcome is a value, not an error. Yes
    // gives Stored, Cancel gives Ended.
    QVERIFY(!dialog.isVisible());
    QVERIFY(dialog.outcome().ok());
    QCOMPARE(dialog.outcome().value(), stored ? ChoiceOutcome::Stored : ChoiceOutcome::Ended);
    QCOMPARE(settings.read("Databasefile"), databaseFile);
    QCOMPARE(settings.read("Units"), units);
}

void TestStartup::dialogWindowCloseEndsWithoutQuestion()
{
    TempSettings settings;
    ScriptedPrompts prompts;  // any question would fail the test
    DatabaseChoiceDialog dialog(prompts);
    dialog.show();
    QTest::mouseClick(dialog.findChild<QRadioButton *>(QStringLiteral("optDataBase(1)")), Qt::LeftButton);
    // Closing the window instead of pressing Done ends the dialog with Ended. No question is shown
    // and nothing is written, even though option 1 was clicked.
    dialog.close();
    QVERIFY(!dialog.isVisible());
    QCOMPARE(dialog.outcome().value(), ChoiceOutcome::Ended);
    QVERIFY(prompts.shown().empty());
    QCOMPARE(settings.read("Databasefile"), QString());
}

void TestStartup::dialogReportsUnwritableSettings()
{
    TempSettings settings;
    // The settings folder's place is taken by a file: nothing can be written.
    QFile blocker(settings.folder() + QStringLiteral("/Kelvane"));
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();

    ScriptedPrompts prompts;
    prompts.answer(Answer::Yes);
    DatabaseChoiceDialog dialog(prompts);
    dialog.show();
    QTest::mouseClick(dialog.findChild<QPushButton *>(QStringLiteral("cmdDone")), Qt::LeftButton);
    // A write failure yields an error Result, which differs from the Ended outcome.
    QVERIFY(!dialog.outcome().ok());
    const QString text = QString::fromStdString(dialog.outcome().error().text);
    QVERIFY(text.contains(QStringLiteral("Kelvane 2.0e.ini")));
    // The error names the settings file and ends with the blocking path in native form.
    QVERIFY2(text.endsWith(QStringLiteral(": %1 is a file, not a folder.").arg(QDir::toNativeSeparators(blocker.fileName()))),
             qPrintable(text));

    // Start-up shows it and ends, rather than asking forever.
    ScriptedPrompts startPrompts;
    // Nothing was written, so StartUp finds no Databasefile and calls this chooser. It returns the
    // dialog's stored error.
    const auto r = StartUp(kAppDir, startPrompts, [&] { return dialog.outcome(); });
    QCOMPARE(r.outcome, StartupOutcome::Failed);
    QCOMPARE(startPrompts.kinds(), QStringList{QStringLiteral("warning")});
}

void TestStartup::firstStartThroughRealDialog()
{
    TempSettings settings;
    ScriptedPrompts prompts;
    prompts.setStrictMessages(true);
    prompts.answer(Answer::Yes);
    int shown = 0;
    // The chooser counts how often it is shown, then runs the real modal dialog through
    // DatabaseChoiceDialog::choose.
    const auto r = StartUp(kAppDir, prompts, [&] {
        ++shown;
        // Choose the second set as a user would, once the modal dialog is up.
        QTimer::singleShot(0, [] {
            auto *dialog = qobject_cast<DatabaseChoiceDialog *>(QApplication::activeModalWidget());
            QVERIFY(dialog);
            QTest::mouseClick(dialog->findChild<QRadioButton *>(QStringLiteral("optDataBase(1)")), Qt::LeftButton);
            QTest::mouseClick(dialog->findChild<QPushButton *>(QStringLiteral("cmdDone")), Qt::LeftButton);
        });
        return DatabaseChoiceDialog::choose(prompts);
    });
    // One showing: the dialog stored the choice on its first run.
    QCOMPARE(shown, 1);
    QCOMPARE(r.outcome, StartupOutcome::Ready);
    QCOMPARE(r.values.units, UnitSystem::American);
    QVERIFY(r.values.databaseFile.endsWith(QStringLiteral("kelvanena.mdb")));
    // The dialog itself wrote Units "1" for the second option.
    QCOMPARE(settings.read("Units"), QStringLiteral("1"));
}

QTEST_MAIN(TestStartup)
#include "tst_startup.moc"
