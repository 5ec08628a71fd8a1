// The main window: its loading, menus, toolbar, child windows, the unit
// switch, CommitActiveField, help, About and the close request; files
// from outside (command line, second start, drop) and the recent files.

#include "common/testbase.h"
#include "app/aboutdialog.h"
#include "app/filecommands.h"
#include "app/jobwindow.h"
#include "app/mainwindow.h"
#include "app/projectdocument.h"
#include "common/scriptedprompts.h"
#include "fakescreens.h"
#include "model/projectfile.h"
#include "tempsettings.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QMimeData>
#include <QPushButton>
#include <QShortcut>
#include <QStatusBar>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QUrl>
#include <QShortcut>
#include <QtTest>

using namespace kelvane;
using kelvane::test::FakeShell;
using kelvane::test::ScriptedPrompts;
using kelvane::test::TempSettings;
using Answer = UserPrompts::Answer;

namespace {

// Turns a brace list of UTF-8 literals into a QStringList in the same order, so data rows and
// expected logs can be written inline. An empty brace list gives an empty QStringList.
QStringList strings(std::initializer_list<const char *> items)
{
    QStringList list;
    for (const char *item : items)
        list << QString::fromUtf8(item);
    return list;
}

// Members are built in declaration order: settings, session, prompts, context, shell. The context
// takes the session and the prompts by reference, so both must come before it. The shell takes the
// context, so it comes last. Reordering these fields would hand the context or the shell unbuilt
// objects.
struct Fixture {
    // International is the default. loadsInStoredUnits passes American to check that the window
    // starts in the stored units. The context gets the session and the prompts along with two
    // fixed path strings.
    explicit Fixture(UnitSystem units = UnitSystem::International)
        : context{session, prompts, QStringLiteral("/opt/kelvane/"), QStringLiteral("/opt/kelvane/kelvane.mdb")},
          shell(context, units)
    {
    }

    // Returns the shell's own window by reference, so every helper and check acts on the one
    // instance the shell built.
    MainWindow &window() { return shell.window; }
    // Looks up an action or menu by object name among all of the window's descendants. findChild
    // returns nullptr when no object has that name.
    QAction *action(const char *name) { return window().findChild<QAction *>(QString::fromLatin1(name)); }
    QMenu *menu(const char *name) { return window().findChild<QMenu *>(QString::fromLatin1(name)); }
    // Looks for the tool button inside the toolbar named tbrToolBar whose object name is the
    // toolbar key, for example "Enclosures". The same keys are what ButtonClick takes and what
    // each toolbar action carries as data.
    QToolButton *button(const char *key)
    {
        return window().findChild<QToolBar *>(QStringLiteral("tbrToolBar"))->findChild<QToolButton *>(QString::fromLatin1(key));
    }
    // Identifies the front screen by its sub-window's accessible name. This needs an active
    // sub-window, which the tests only rely on after showActive.
    QString activeTitle() { return window().mdiArea()->activeSubWindow()->accessibleName(); }

    // Most focus, key and MDI-activation checks need a shown, active window. A failed QVERIFY here
    // records the failure and returns from this helper only.
    void showActive()
    {
        window().show();
        QVERIFY(QTest::qWaitForWindowActive(&window()));
    }

    // Read and written through "Units" by closeRequest, to see what the window stores when it
    // closes.
    TempSettings settings;
    // Holds the record, docChanged and units. The tests poke these directly to set up a changed or
    // unchanged project.
    Session session;
    // Answers are queued before a command runs. kinds() and lastText() then report what was
    // actually shown, in order.
    ScriptedPrompts prompts;
    AppContext context;
    // Owns the window, the fake screens (frm1 and the others) and the log of screen calls the
    // tests compare against.
    FakeShell shell;
};

// A project file with `info` as its project information.
QString writeProject(const QTemporaryDir &dir, const char *name, const char *info)
{
    // Starts from the default project so only the information text differs between files. qFatal
    // is used instead of QVERIFY because QVERIFY's early return only compiles in a void function,
    // and this one returns the path.
    ProjectRecord record = defaultProject();
    record.ProjectInfo.assign(info);
    const QString path = QDir(dir.path()).filePath(QString::fromLatin1(name));
    if (!saveProjectFile(path.toStdString(), record).ok())
        qFatal("cannot write %s", qPrintable(path));
    return path;
}

// The visible items of a menu as "objectName=text", "-" for a separator.
QStringList visibleItems(QMenu *menu)
{
    // Hidden actions are skipped, so the recent-file slots and their separator drop out while
    // empty. Texts keep their '&' mnemonics as stored. For example, the File menu with no recent
    // files ends "mnuFileExportPdf=Expor&t as PDF...", "-", "mnuFileExit=E&xit".
    QStringList items;
    for (QAction *a : menu->actions()) {
        if (a->isVisible())
            items << (a->isSeparator() ? QStringLiteral("-") : a->objectName() + u'=' + a->text());
    }
    return items;
}

} // namespace

// Each private slot is one test. A slot ending in _data feeds rows to the slot of the same name,
// and init runs before every test function. Each test builds its own Fixture, so window, session
// and prompts never carry over between tests.
class TestMainWindow : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Makes any warning the test does not expect count as a failure, for every test function.
    void init() { kelvane::test::failOnUnexpectedWarnings(); }
    void loadingOrder();
    void menus_data();
    void menus();
    void toolbarAndStatusBar();
    void childWindows();
    void windowMenuListsScreens();
    void toolbarKeys_data();
    void toolbarKeys();
    void unitSwitchRoundsAndKeepsDocChanged_data();
    void unitSwitchRoundsAndKeepsDocChanged();
    void loadsInStoredUnits();
    void commitActiveFieldBeforeCommand_data();
    void commitActiveFieldBeforeCommand();
    void standardKeys_data();
    void standardKeys();
    void modifiedMark();
    void helpContexts();
    void aboutBox();
    void editorHook();
    void closeRequest_data();
    void closeRequest();
    void fileFromOutsideOpensLikeOpen();
    void fileFromOutsideAsksAboutChanges();
    void fileFromOutsideThatFailsLeavesNewProject();
    void droppedFileOpens();
    void fileFromOutsideThatIsNoProjectIsRefused_data();
    void fileFromOutsideThatIsNoProjectIsRefused();
    void recentFilesInTheirOwnSection();
    void jobOpensItsRoomsAndFollowsTheirSaves();
    void missingRecentFileIsReportedAndRemoved();
};

// The Fixture's construction alone produces the log checked here. No command is run.
void TestMainWindow::loadingOrder()
{
    Fixture f;
    // Screens load in order; the units are applied (one refill), then the
    // new project is created and refilled.
    const QStringList refill = strings({"frm1.refill", "frm2.refill", "frm3.refill", "frm4.refill", "recalculate"});
    // Four loads plus two refill sequences of five entries each gives 14 entries. The first
    // sequence is the unit application and the second the new project.
    QStringList expected = strings({"frm1.load", "frm2.load", "frm3.load", "frm4.load"});
    expected << refill << refill;
    QStringList log = f.shell.log;
    // Activation entries are removed so that only loads, refills and recalculation are compared.
    log.removeAll(QStringLiteral("frm1.activated"));
    log.removeAll(QStringLiteral("frm2.activated"));
    log.removeAll(QStringLiteral("frm3.activated"));
    log.removeAll(QStringLiteral("frm4.activated"));
    QCOMPARE(log, expected);
    // A freshly loaded window holds exactly the default record and does not count as changed.
    QCOMPARE(f.session.record, defaultProject());
    QVERIFY(!f.session.docChanged);
    // The stored title keeps Qt's "[*]" placeholder. The shown caption drops it while the window
    // is unmodified, as the next check expects.
    QCOMPARE(f.window().windowTitle(), QStringLiteral("Kelvane 2.0e - Untitled[*]"));
    QCOMPARE(kelvane::test::shownCaption(f.window()), QStringLiteral("Kelvane 2.0e - Untitled"));
    // The default wall height of 2000 is displayed in International units with its suffix.
    QCOMPARE(f.shell.frm1->heightBox()->text(), QStringLiteral("2000 mm"));
}

void TestMainWindow::menus_data()
{
    // The columns are the menu's object name, its title, its help context number and its visible
    // items.
    QTest::addColumn<QString>("menu");
    QTest::addColumn<QString>("title");
    QTest::addColumn<int>("helpContext");
    QTest::addColumn<QStringList>("items");  // objectName=text, "-" for a separator
    QTest::newRow("file") << "mnuFile" << "&File" << 110
                          << strings({"mnuFileNew=&New", "mnuFileOpen=&Open...", "mnuFileSave=&Save",
                                      "mnuFileSaveAs=Save &As...", "-", "mnuFileNewJob=New &Job...",
                                      "mnuFileOpenJob=Open Jo&b...", "mnuFileSaveJob=Sa&ve Job",
                                      "mnuFileSaveJobAs=Sav&e Job As...", "-", "mnuFilePrint=&Print",
                                      "mnuFilePrintSetup=P&rint Setup and Preview...",
                                      "mnuFileExportPdf=Expor&t as PDF...", "-", "mnuFileExit=E&xit"});
    QTest::newRow("edit") << "mnuEdit" << "&Edit" << 120
                          << strings({"mnuEditIsol=&Insulation...", "mnuEditFen=&Fenestration Product...",
                                      "mnuEditCity=&City...", "-", "mnuEditDatabase=&Reference Database..."});
    QTest::newRow("view") << "mnuView" << "&View" << 130
                          << strings({"mnuUnitsOption(0)=&International Units", "mnuUnitsOption(1)=&American Units"});
    // The Window menu has no fixed items; its list is built when it opens, as
    // windowMenuListsScreens shows. An empty list makes menus() stop after the title and help
    // checks.
    QTest::newRow("window") << "mnuWindow" << "&Window" << 140 << QStringList();
    QTest::newRow("help") << "mnuHelp" << "&Help" << 150
                          << strings({"mnuHelpContents=&Contents", "-", "mnuHelpAbout=&About..."});
}

void TestMainWindow::menus()
{
    QFETCH(QString, menu);
    QFETCH(QString, title);
    QFETCH(int, helpContext);
    QFETCH(QStringList, items);
    Fixture f;
    // The lookup goes by object name, the same name the data rows give.
    QMenu *m = f.window().findChild<QMenu *>(menu);
    QVERIFY(m);
    QCOMPARE(m->title(), title);
    // The help context is read from a dynamic property on the menu. helpContexts checks that F1 in
    // an open menu reaches it.
    QCOMPARE(m->property("helpContext").toInt(), helpContext);
    // Skips the shortcut and item checks for the Window menu, whose items don't exist yet.
    if (items.isEmpty())
        return;
    // The recent files' section stays hidden while there are none.
    for (QAction *a : m->actions()) {
        // New, Open, Save, Save As, Print and Exit have the desktop's keys
        // (standardKeys), Export as PDF has Ctrl+E; no other item has one.
        static const QStringList keyed = {QStringLiteral("mnuFileNew"),   QStringLiteral("mnuFileOpen"),
                                          QStringLiteral("mnuFileSave"),  QStringLiteral("mnuFileSaveAs"),
                                          QStringLiteral("mnuFilePrint"), QStringLiteral("mnuFileExportPdf"),
                                          QStringLiteral("mnuFileExit")};
        // The inequality works as an exclusive or: an item has a shortcut exactly when it is in
        // the keyed list. Separators have neither, so they pass. The item's text is printed on
        // failure.
        QVERIFY2(a->shortcut().isEmpty() != keyed.contains(a->objectName()), qPrintable(a->text()));
        // Hidden items, such as empty recent-file slots, may be disabled. Every visible one must
        // be enabled.
        QVERIFY(!a->isVisible() || a->isEnabled());
    }
    QCOMPARE(visibleItems(m), items);
}

void TestMainWindow::toolbarAndStatusBar()
{
    Fixture f;
    // The toolbar is found by object name.
    auto *toolbar = f.window().findChild<QToolBar *>(QStringLiteral("tbrToolBar"));
    QVERIFY(toolbar);
    // The toolbar shows each button's text under its icon.
    QCOMPARE(toolbar->toolButtonStyle(), Qt::ToolButtonTextUnderIcon);
    QStringList keys;
    // Each action's data is its key and must equal its text. keys.size() is read after appending,
    // so it runs 1 to 8. Only the first four (New, Open, Save, Print) must have an icon. At
    // Enclosures the size is 5, so its icon must be null.
    for (QAction *a : toolbar->actions()) {
        keys << a->data().toString();
        QCOMPARE(a->text(), a->data().toString());
        const bool imaged = keys.size() <= 4;
        QCOMPARE(!a->icon().isNull(), imaged);
    }
    QCOMPARE(keys, strings({"New", "Open", "Save", "Print", "Enclosures", "Fenestration", "Regime", "Report"}));
    // The toolbar cannot be dragged away.
    QVERIFY(!toolbar->isMovable());

    QCOMPARE(f.window().statusBar()->objectName(), QStringLiteral("sbrStatusBar"));
    // The status bar is found by name, and its first label carries the F1 hint.
    QCOMPARE(f.window().statusBar()->findChild<QLabel *>()->text(), QStringLiteral("For Help, press F1"));
    // A widget named picToolBar must also exist among the window's descendants.
    QVERIFY(f.window().findChild<QWidget *>(QStringLiteral("picToolBar")));
}

void TestMainWindow::childWindows()
{
    Fixture f;
    f.showActive();
    // Creation order is the order the four screens were added.
    const auto windows = f.window().mdiArea()->subWindowList(QMdiArea::CreationOrder);
    QCOMPARE(windows.size(), 4);
    QStringList titles;
    for (QMdiSubWindow *w : windows) {
        titles << w->accessibleName();
        // No screen window may offer a close button, a system menu or minimize/maximize buttons.
        QVERIFY(!(w->windowFlags() & (Qt::WindowCloseButtonHint | Qt::WindowSystemMenuHint |
                                      Qt::WindowMinMaxButtonsHint)));
    }
    QCOMPARE(titles, strings({"Enclosures", "Fenestration", "Regime", "Report"}));
    // After showing, the last screen, Report, is in front and maximized.
    QCOMPARE(f.activeTitle(), QStringLiteral("Report"));
    QVERIFY(f.window().mdiArea()->activeSubWindow()->isMaximized());

    // A screen's window refuses to close, whatever asks it to.
    QMdiSubWindow *report = f.window().mdiArea()->activeSubWindow();
    // QWidget::close returns false when the close event is refused. The window must also stay
    // visible.
    QVERIFY(!report->close());
    QVERIFY(report->isVisible());
    // Closing all sub-windows through the MDI area must also leave all four in place.
    f.window().mdiArea()->closeAllSubWindows();
    QCOMPARE(f.window().mdiArea()->subWindowList().size(), 4);
    QVERIFY(f.window().minimumWidth() > 0);
}

void TestMainWindow::windowMenuListsScreens()
{
    Fixture f;
    f.showActive();
    QMenu *menu = f.menu("mnuWindow");
    // Emitting aboutToShow runs whatever the window does when the menu opens, here building the
    // list, without popping the menu up.
    Q_EMIT menu->aboutToShow();
    QStringList items;
    QString checked;
    for (QAction *a : menu->actions()) {
        items << a->text();
        if (a->isChecked())
            checked = a->text();
    }
    // Entries are numbered in creation order, with '&' mnemonics, and the checked one is the
    // screen in front.
    QCOMPARE(items, strings({"&1 Enclosures", "&2 Fenestration", "&3 Regime", "&4 Report"}));
    QCOMPARE(checked, QStringLiteral("&4 Report"));

    // Choosing one brings it to the front; the menu follows when rebuilt.
    menu->actions().at(1)->trigger();
    QCOMPARE(f.activeTitle(), QStringLiteral("Fenestration"));
    // The list is rebuilt on each opening, so the check mark moves to entry 1 and leaves Report.
    Q_EMIT menu->aboutToShow();
    QVERIFY(menu->actions().at(1)->isChecked());
    QVERIFY(!menu->actions().at(3)->isChecked());
}

// A row names the key given to ButtonClick, the screen expected in front afterwards, the prompts
// expected in order, and one log entry that must appear. An empty string means the log must stay
// empty.
void TestMainWindow::toolbarKeys_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("front");      // the screen in front afterwards
    QTest::addColumn<QStringList>("prompts");  // what it asked
    QTest::addColumn<QString>("logged");
    QTest::newRow("enclosures") << "Enclosures" << "Enclosures" << QStringList() << "frm1.activated";
    QTest::newRow("fenestration") << "Fenestration" << "Fenestration" << QStringList() << "frm2.activated";
    QTest::newRow("regime") << "Regime" << "Regime" << QStringList() << "frm3.activated";
    // Report is already in front after loading, so choosing it logs nothing.
    QTest::newRow("report") << "Report" << "Report" << QStringList() << "";
    QTest::newRow("print") << "Print" << "Report" << QStringList() << "print";
    // Save on an unchanged project neither prompts nor logs.
    QTest::newRow("save unchanged does nothing") << "Save" << "Report" << QStringList() << "";
    // The file prompt is answered with nothing, so no file loads and Report stays in front.
    QTest::newRow("open asks for file") << "Open" << "Report" << strings({"open"}) << "";
    // New on an unchanged project asks nothing and recalculates.
    QTest::newRow("new refills") << "New" << "Report" << QStringList() << "recalculate";
    // Exit is not a toolbar key, so ButtonClick ignores it and the window stays visible.
    QTest::newRow("unknown key does nothing") << "Exit" << "Report" << QStringList() << "";
}

void TestMainWindow::toolbarKeys()
{
    QFETCH(QString, key);
    QFETCH(QString, front);
    QFETCH(QStringList, prompts);
    QFETCH(QString, logged);
    Fixture f;
    f.showActive();
    // The load-time entries are dropped so that only what the click causes is compared.
    f.shell.log.clear();
    if (prompts.contains(QStringLiteral("open")))
        f.prompts.answerFile(std::nullopt);
    f.window().ButtonClick(key);
    QCOMPARE(f.activeTitle(), front);
    QCOMPARE(f.prompts.kinds(), prompts);
    // The failure message prints the whole log joined by commas.
    if (!logged.isEmpty())
        QVERIFY2(f.shell.log.contains(logged), qPrintable(f.shell.log.join(u',')));
    else
        QVERIFY2(f.shell.log.isEmpty(), qPrintable(f.shell.log.join(u',')));
    // No key may close or hide the main window.
    QVERIFY(f.window().isVisible());
}

// The same switch runs once on an unchanged project and once on a changed one. Each time,
// docChanged must come out as it went in.
void TestMainWindow::unitSwitchRoundsAndKeepsDocChanged_data()
{
    QTest::addColumn<bool>("changed");
    QTest::newRow("unchanged stays unchanged") << false;
    QTest::newRow("changed stays changed") << true;
}

void TestMainWindow::unitSwitchRoundsAndKeepsDocChanged()
{
    QFETCH(bool, changed);
    Fixture f;
    // docChanged is set before the switch so the test can see whether the switch touches it.
    f.session.docChanged = changed;
    f.action("mnuUnitsOption(1)")->trigger();
    QVERIFY(f.action("mnuUnitsOption(1)")->isChecked());
    QVERIFY(!f.action("mnuUnitsOption(0)")->isChecked());
    QCOMPARE(f.session.units, UnitSystem::American);
    // 2000 mm is 78.74 in, displayed rounded to 79.
    QCOMPARE(f.shell.frm1->heightBox()->text(), QStringLiteral("79 in"));
    // The record now holds 79 in × 25.4 = 2006.6 mm, rounded to 2007, even though the value was
    // not edited.
    QCOMPARE(f.session.record.WallHeight, 2007);
    // Even though the record changed, the switch alone must leave the changed flag as it was.
    QCOMPARE(f.session.docChanged, changed);

    // Clicking the checked item again keeps it checked.
    f.action("mnuUnitsOption(1)")->trigger();
    QVERIFY(f.action("mnuUnitsOption(1)")->isChecked());

    f.action("mnuUnitsOption(0)")->trigger();
    QVERIFY(f.action("mnuUnitsOption(0)")->isChecked());
    QVERIFY(!f.action("mnuUnitsOption(1)")->isChecked());
    // Back in International units the record is as it was before.
    QCOMPARE(f.shell.frm1->heightBox()->text(), QStringLiteral("2000 mm"));
    // Getting 2000 back, rather than 2007 kept or 79 in reconverted, means the round trip must
    // restore the International value.
    QCOMPARE(f.session.record.WallHeight, 2000);
    QCOMPARE(f.session.docChanged, changed);
}

void TestMainWindow::loadsInStoredUnits()
{
    // The window starts in American units, with the second unit option checked and the field in
    // inches.
    Fixture f(UnitSystem::American);
    QVERIFY(f.action("mnuUnitsOption(1)")->isChecked());
    QVERIFY(!f.action("mnuUnitsOption(0)")->isChecked());
    QCOMPARE(f.shell.frm1->heightBox()->text(), QStringLiteral("79 in"));
    // Showing the stored units at load must not count as an edit.
    QVERIFY(!f.session.docChanged);
}

void TestMainWindow::commitActiveFieldBeforeCommand_data()
{
    // "menu" emits the File menu's aboutToShow. "toolbar" presses the Enclosures button with the
    // mouse.
    QTest::addColumn<QString>("via");
    QTest::newRow("file menu opens") << "menu";
    QTest::newRow("mouse down on toolbar button") << "toolbar";
}

void TestMainWindow::commitActiveFieldBeforeCommand()
{
    QFETCH(QString, via);
    Fixture f;
    f.showActive();
    // Enclosures is brought to the front so frm1's height field is on screen and can take focus.
    f.window().ButtonClick(QStringLiteral("Enclosures"));
    QLineEdit *height = f.shell.frm1->heightBox();
    height->setFocus();
    QVERIFY(height->hasFocus());
    height->selectAll();
    // The typed text replaces the selected text. The record follows each keystroke, so it already
    // holds 500 before any commit.
    QTest::keyClicks(height, QStringLiteral("500"));
    QCOMPARE(f.session.record.WallHeight, 500);

    if (via == QLatin1String("menu")) {
        // What the menu bar does as the menu opens, before any item acts.
        Q_EMIT f.menu("mnuFile")->aboutToShow();
    } else {
        // The commit must happen on the press itself. The check between press and release proves
        // it runs before the click's own action.
        QTest::mousePress(f.button("Enclosures"), Qt::LeftButton);
        QCOMPARE(f.session.record.WallHeight, 2000);  // before the click acts
        QTest::mouseRelease(f.button("Enclosures"), Qt::LeftButton);
    }
    // Both routes leave the record at 2000 and the field showing "2000 mm": the half-typed 500
    // does not survive the commit.
    QCOMPARE(f.session.record.WallHeight, 2000);
    QCOMPARE(height->text(), QStringLiteral("2000 mm"));
    // The focus is back in the field it left.
    QVERIFY(height->hasFocus());
}

void TestMainWindow::standardKeys_data()
{
    // Each row names the File item, the desktop key it must carry, and the prompt it shows.
    QTest::addColumn<QString>("item");
    QTest::addColumn<int>("key");          // QKeySequence::StandardKey
    QTest::addColumn<QString>("asked");    // the prompt the command shows on a changed, untitled project
    // New, Open and Exit ask about the changed project. Save and Save As on an untitled project
    // ask for a file name. Print asks nothing.
    QTest::newRow("new") << "mnuFileNew" << int(QKeySequence::New) << "question";
    QTest::newRow("open") << "mnuFileOpen" << int(QKeySequence::Open) << "question";
    QTest::newRow("save") << "mnuFileSave" << int(QKeySequence::Save) << "save";
    QTest::newRow("save-as") << "mnuFileSaveAs" << int(QKeySequence::SaveAs) << "save";
    QTest::newRow("print") << "mnuFilePrint" << int(QKeySequence::Print) << "";
    QTest::newRow("exit") << "mnuFileExit" << int(QKeySequence::Quit) << "question";
}

// Each File command has the desktop's key, and the key runs what the menu
// item runs, the half-typed value committed first as when a menu opens.
void TestMainWindow::standardKeys()
{
    QFETCH(QString, item);
    QFETCH(int, key);
    QFETCH(QString, asked);
    Fixture f;
    QAction *action = f.window().findChild<QAction *>(item);
    // Every listed item must carry at least one shortcut.
    QVERIFY(!action->shortcuts().isEmpty());
    // keyBindings returns an empty list when the platform has no binding for that standard key.
    // Only then is the exact comparison skipped.
    const QList<QKeySequence> desktop = QKeySequence::keyBindings(QKeySequence::StandardKey(key));
    if (!desktop.isEmpty())
        QCOMPARE(action->shortcuts(), desktop);

    f.showActive();
    // Enclosures is brought to the front so its height field can be edited.
    f.window().ButtonClick(QStringLiteral("Enclosures"));
    QLineEdit *height = f.shell.frm1->heightBox();
    height->setFocus();
    height->selectAll();
    QTest::keyClicks(height, QStringLiteral("500"));
    QCOMPARE(f.session.record.WallHeight, 500);
    // The log is cleared so that only what the key runs is compared.
    f.shell.log.clear();
    // Cancel to the question and no file to the save prompt make sure the command ends without
    // closing, discarding or saving.
    if (asked == QLatin1String("question"))
        f.prompts.answer(Answer::Cancel);
    else if (asked == QLatin1String("save"))
        f.prompts.answerFile(std::nullopt);

    // The key is sent to the field itself, as a user typing there would.
    QTest::keySequence(height, action->shortcuts().constFirst());
    // The field is committed before the command's prompt appears.
    QCOMPARE(f.session.record.WallHeight, 2000);
    QCOMPARE(height->text(), QStringLiteral("2000 mm"));
    QCOMPARE(f.prompts.kinds(), asked.isEmpty() ? QStringList() : QStringList{asked});
    if (item == QLatin1String("mnuFilePrint"))
        QCOMPARE(f.shell.log.filter(QStringLiteral("print")), strings({"print"}));
    // Every queued answer must have been used, so a command that skipped its prompt fails here.
    QVERIFY(f.prompts.allAnswersUsed());
}

// The caption carries the desktop's modified mark exactly while the
// project counts as changed.
void TestMainWindow::modifiedMark()
{
    // The directory only receives the saved file.
    QTemporaryDir dir;
    Fixture f;
    QCOMPARE(f.window().windowTitle(), QStringLiteral("Kelvane 2.0e - Untitled[*]"));
    QVERIFY(!f.window().isWindowModified());
    f.session.record.WallHeight = 2700;
    // noteEdit is what turns the mark on after a direct change to the record.
    f.session.noteEdit();
    QVERIFY(f.window().isWindowModified());
    QCOMPARE(kelvane::test::shownCaption(f.window()), QStringLiteral("Kelvane 2.0e - Untitled*"));

    const QString file = dir.filePath(QStringLiteral("office.rcf"));
    // The project is untitled, so Save asks for a name. The queued path is the answer.
    f.prompts.answerFile(file);
    f.action("mnuFileSave")->trigger();
    QVERIFY(!f.window().isWindowModified());
    // After saving, the caption shows the full path with no mark.
    QCOMPARE(kelvane::test::shownCaption(f.window()), QStringLiteral("Kelvane 2.0e - ") + file);

    f.session.record.WallHeight = 2000;
    f.session.noteEdit();
    QVERIFY(f.window().isWindowModified());
    // No answers the question about unsaved changes, so New discards them and returns to Untitled
    // without the mark.
    f.prompts.answer(Answer::No);  // New, without saving
    f.action("mnuFileNew")->trigger();
    QVERIFY(!f.window().isWindowModified());
    QCOMPARE(kelvane::test::shownCaption(f.window()), QStringLiteral("Kelvane 2.0e - Untitled"));
}

void TestMainWindow::helpContexts()
{
    Fixture f;
    f.showActive();
    // Each screen key is paired with the help context F1 must request while that screen is in
    // front. The prompt's text carries the context number.
    const struct {
        const char *key;
        const char *context;
    } screens[] = {{"Enclosures", "141"}, {"Fenestration", "142"}, {"Regime", "143"}, {"Report", "144"}};
    for (const auto &s : screens) {
        f.window().ButtonClick(QString::fromLatin1(s.key));
        // F1 goes to whatever has focus, or to the window if nothing does.
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : &f.window(), Qt::Key_F1);
        QCOMPARE(f.prompts.lastText(), QString::fromLatin1(s.context));
    }

    // An open menu has its own topic.
    QMenu *view = f.menu("mnuView");
    view->popup(f.window().mapToGlobal(QPoint(0, 0)));
    QVERIFY(QTest::qWaitForWindowExposed(view));
    // F1 in the open View menu gives the menu's own context, 130, not the screen's.
    QTest::keyClick(view, Qt::Key_F1);
    QCOMPARE(f.prompts.lastText(), QStringLiteral("130"));
    view->close();

    // A menu title highlighted from the keyboard, its menu still closed.
    QTest::keyClick(&f.window(), Qt::Key_Alt, Qt::AltModifier);
    QVERIFY(f.window().menuBar()->activeAction());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F1);
    QCOMPARE(f.prompts.lastText(), QStringLiteral("110"));
    // Escape leaves the menu bar so later keys reach the window again.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);

    f.action("mnuHelpContents")->trigger();
    // Help Contents asks for the general context, 100.
    QCOMPARE(f.prompts.lastText(), QStringLiteral("100"));
    // Four screens, the open menu, the highlighted title and Contents make seven help prompts, and
    // nothing else.
    QCOMPARE(f.prompts.kinds(), strings({"help", "help", "help", "help", "help", "help", "help"}));
}

void TestMainWindow::aboutBox()
{
    // The About box is built on its own, with its own prompts and no main window.
    ScriptedPrompts prompts;
    AboutDialog about(prompts);
    about.show();
    QCOMPARE(about.windowTitle(), QStringLiteral("About"));
    QCOMPARE(about.findChild<QLabel *>(QStringLiteral("lblProgName"))->text(), QStringLiteral("Kelvane 2.0e"));
    auto *ok = about.findChild<QPushButton *>(QStringLiteral("cmdOK"));
    // OK is the default button, so Return closes the box.
    QVERIFY(ok->isDefault());
    QVERIFY(!(about.windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint)));

    QTest::keyClick(&about, Qt::Key_F1);
    // F1 inside the box asks for context 151 through the box's prompts.
    QCOMPARE(prompts.lastText(), QStringLiteral("151"));
    QTest::keyClick(&about, Qt::Key_Escape);  // OK is the cancel button too
    QVERIFY(!about.isVisible());
    // The box is shown again so that Return can be tried on a fresh showing.
    about.show();
    QTest::keyClick(&about, Qt::Key_Return);
    QVERIFY(!about.isVisible());
}

void TestMainWindow::editorHook()
{
    Fixture f;
    QList<ReferenceTable> opened;

    // The hook receives the reference table each Edit item opens, in trigger order. The Reference
    // Database item is not exercised here.
    f.window().setEditorHook([&](ReferenceTable t) { opened << t; });
    f.action("mnuEditIsol")->trigger();
    f.action("mnuEditFen")->trigger();
    f.action("mnuEditCity")->trigger();
    QCOMPARE(opened, (QList<ReferenceTable>{ReferenceTable::Isol, ReferenceTable::Fen, ReferenceTable::City}));

    // The log is cleared so the three print-related items can be checked on their own.
    f.shell.log.clear();
    f.action("mnuFilePrint")->trigger();
    f.action("mnuFilePrintSetup")->trigger();
    f.action("mnuFileExportPdf")->trigger();
    // The three File items reach the shell, in the same order they were triggered.
    QCOMPARE(f.shell.log, strings({"print", "printSetupAndPreview", "exportPdf"}));

    // Ctrl+E is Export as PDF's alone.
    const QKeySequence ctrlE(Qt::CTRL | Qt::Key_E);
    QCOMPARE(f.action("mnuFileExportPdf")->shortcut(), ctrlE);
    // Every action below the window is checked, not just those in menus.
    for (QAction *a : f.window().findChildren<QAction *>())
        QVERIFY2(a->objectName() == QLatin1String("mnuFileExportPdf") || !a->shortcuts().contains(ctrlE),
                 qPrintable(a->objectName()));
    // Standalone QShortcut objects can also bind a key, so these are checked as well.
    for (QShortcut *key : f.window().findChildren<QShortcut *>())
        QVERIFY(key->key() != ctrlE);
}

void TestMainWindow::closeRequest_data()
{
    QTest::addColumn<bool>("changed");
    // -1 means no question is expected, so nothing is queued.
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("closes");
    // The last column says whether the window ends hidden, with the help closed and the units
    // stored.
    QTest::newRow("unchanged closes without question") << false << -1 << true;
    QTest::newRow("changed no closes") << true << int(Answer::No) << true;
    QTest::newRow("changed cancel stays") << true << int(Answer::Cancel) << false;
    // Yes on an untitled project asks for a name; cancelling that keeps the program open.
    QTest::newRow("changed yes name cancelled stays") << true << int(Answer::Yes) << false;
}

void TestMainWindow::closeRequest()
{
    QFETCH(bool, changed);
    QFETCH(int, answer);
    QFETCH(bool, closes);
    Fixture f;
    // "0" is stored first, so any later change to the setting can only come from closing.
    f.settings.write("Units", QStringLiteral("0"));
    f.showActive();
    int helpClosed = 0;
    // Counts how often the window asks for the help to close.
    f.window().setHelpCloser([&] { ++helpClosed; });
    // Switching to American gives the close something new to store: "1".
    f.action("mnuUnitsOption(1)")->trigger();
    // docChanged is set after the switch, so the switch cannot reset it.
    f.session.docChanged = changed;
    if (answer >= 0)
        f.prompts.answer(static_cast<Answer>(answer));
    // Yes on an untitled project leads to the save prompt. Answering it with no name keeps the
    // window open.
    if (answer == int(Answer::Yes))
        f.prompts.answerFile(std::nullopt);

    f.action("mnuFileExit")->trigger();

    QCOMPARE(f.window().isVisible(), !closes);
    // The help closes exactly once on a real close and never when the program stays open.
    QCOMPARE(helpClosed, closes ? 1 : 0);
    // The units are stored only when the window actually closes.
    QCOMPARE(f.settings.read("Units"), closes ? QStringLiteral("1") : QStringLiteral("0"));
    QStringList asked;
    // The expected prompts are built from the row: the question when an answer was queued, plus
    // the save prompt after Yes.
    if (answer >= 0)
        asked << QStringLiteral("question");
    if (answer == int(Answer::Yes))
        asked << QStringLiteral("save");
    QCOMPARE(f.prompts.kinds(), asked);
}

void TestMainWindow::fileFromOutsideOpensLikeOpen()
{
    Fixture f;
    QTemporaryDir dir;
    const QString file = writeProject(dir, "office.rcf", "Office");
    f.shell.log.clear();
    // openRequested is the route for a file named on the command line or handed over by a second
    // start.
    f.window().openRequested(file);
    QCOMPARE(kelvane::test::shownCaption(f.window()), u"Kelvane 2.0e - "_qs + file);
    // The stored information is compared after trimming.
    QCOMPARE(f.session.record.ProjectInfo.trimmedUtf8(), std::string("Office"));
    QVERIFY(f.shell.log.contains(u"recalculate"_qs));
    // An unchanged project is replaced without any prompt.
    QVERIFY(f.prompts.shown().empty());
    // The opened file becomes the only recent file.
    QCOMPARE(f.window().recentFiles(), QStringList{file});
    // Only to the front, without a file.
    f.window().openRequested(QString());
    QCOMPARE(kelvane::test::shownCaption(f.window()), u"Kelvane 2.0e - "_qs + file);
}

void TestMainWindow::fileFromOutsideAsksAboutChanges()
{
    Fixture f;
    QTemporaryDir dir;
    const QString file = writeProject(dir, "office.rcf", "Office");
    f.session.docChanged = true;
    // Cancel to the changes question must leave the untitled, changed project in place.
    f.prompts.answer(Answer::Cancel);
    f.window().openRequested(file);
    QCOMPARE(f.prompts.kinds(), strings({"question"}));
    QCOMPARE(kelvane::test::shownCaption(f.window()), u"Kelvane 2.0e - Untitled"_qs);
    QVERIFY(f.session.docChanged);

    // No discards the changes, so the same request now opens the file.
    f.prompts.answer(Answer::No);
    f.window().openRequested(file);
    QCOMPARE(kelvane::test::shownCaption(f.window()), u"Kelvane 2.0e - "_qs + file);
}

void TestMainWindow::fileFromOutsideThatFailsLeavesNewProject()
{
    Fixture f;
    QTemporaryDir dir;
    const QString missing = QDir(dir.path()).filePath(QStringLiteral("gone.rcf"));
    // The path points into an empty temporary directory, so the file does not exist.
    f.window().openRequested(missing);
    // A failed open shows one warning naming the path. The new project stays, and the recent list
    // stays empty.
    QCOMPARE(f.prompts.kinds(), strings({"warning"}));
    QVERIFY2(f.prompts.lastText().contains(missing), qPrintable(f.prompts.lastText()));
    QCOMPARE(kelvane::test::shownCaption(f.window()), u"Kelvane 2.0e - Untitled"_qs);
    QVERIFY(f.window().recentFiles().isEmpty());
}

void TestMainWindow::droppedFileOpens()
{
    Fixture f;
    f.showActive();
    QTemporaryDir dir;
    const QString file = writeProject(dir, "office.rcf", "Office");
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(file)});
    // Over any part of the window, a box that takes text included.
    QWidget *target = f.window().mdiArea()->viewport();
    const QPoint at = target->rect().center();
    // The drag-enter must be accepted, or the drop that follows would never be sent in real use.
    QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &enter);
    QVERIFY(enter.isAccepted());
    QDropEvent drop(QPointF(at), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &drop);
    QVERIFY(drop.isAccepted());
    // QTRY_COMPARE lets pending events run until the caption matches or the timeout passes.
    QTRY_COMPARE(kelvane::test::shownCaption(f.window()), u"Kelvane 2.0e - "_qs + file);

    // Two files at once are not a project to open.
    QMimeData two;
    // The same file listed twice still counts as two files, so the drag must be refused.
    two.setUrls({QUrl::fromLocalFile(file), QUrl::fromLocalFile(file)});
    QDragEnterEvent refused(at, Qt::CopyAction, &two, Qt::LeftButton, Qt::NoModifier);
    // The accepted flag is cleared first, so a true result could only come from the window's
    // handler.
    refused.ignore();
    QCoreApplication::sendEvent(target, &refused);
    QVERIFY(!refused.isAccepted());
}

void TestMainWindow::fileFromOutsideThatIsNoProjectIsRefused_data()
{
    QTest::addColumn<bool>("dropped");
    // dropped chooses drag-and-drop or openRequested. bytes is the file content written to disk.
    QTest::addColumn<QByteArray>("bytes");
    QByteArray pdf("%PDF-1.4\n%\xe2\xe3\xcf\xd3\n1 0 obj << /Type /Catalog >> endobj\n");
    // The same chunk is appended until the content is at least 20000 bytes.
    while (pdf.size() < 20000)
        pdf += "stream x\x9c\xff\x00\x12\x7f endstream\n";
    QTest::newRow("dropped document") << true << pdf;
    QTest::newRow("handed over document") << false << pdf;
    QTest::newRow("short text") << false << QByteArray("a note, not a room\n");
    // Content of exactly a project file's size, so size alone cannot pass it as a project.
    QTest::newRow("project-sized noise") << true << QByteArray(int(kProjectFileSize), '\xff');
}

// A file that cannot be a project, dropped or handed over (the command
// line and a second start hand it over alike), is refused before anything
// asks about the open project, which stays as it was.
void TestMainWindow::fileFromOutsideThatIsNoProjectIsRefused()
{
    QFETCH(bool, dropped);
    QFETCH(QByteArray, bytes);
    Fixture f;
    f.showActive();
    QTemporaryDir dir;
    const QString office = writeProject(dir, "office.rcf", "Office");
    // A real project is opened, then changed, so the test can see that a refused file leaves it
    // untouched.
    f.window().openRequested(office);
    f.session.record.People = 7;
    f.session.docChanged = true;
    // Earlier prompts are cleared so that only the refusal is counted.
    f.prompts.clear();

    const QString other = QDir(dir.path()).filePath(QStringLiteral("brochure.pdf"));
    QFile out(other);
    QVERIFY(out.open(QIODevice::WriteOnly));
    out.write(bytes);
    out.close();
    if (dropped) {
        QMimeData data;
        data.setUrls({QUrl::fromLocalFile(other)});
        QWidget *target = f.window().mdiArea()->viewport();
        QDragEnterEvent enter(target->rect().center(), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(target, &enter);
        QDropEvent drop(QPointF(target->rect().center()), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(target, &drop);
        // The drop's prompt may come after the events return, so the test waits for it.
        QTRY_VERIFY(!f.prompts.kinds().isEmpty());
    } else {
        f.window().openRequested(other);
    }
    // Only a warning appears, with no question about the changes, so the file is refused before
    // the changes question.
    QCOMPARE(f.prompts.kinds(), strings({"warning"}));
    QVERIFY2(f.prompts.lastText().contains(other), qPrintable(f.prompts.lastText()));
    // The caption keeps the open project with its modified mark.
    QCOMPARE(kelvane::test::shownCaption(f.window()), u"Kelvane 2.0e - "_qs + office + u'*');
    QCOMPARE(f.session.record.People, 7);
    QVERIFY(f.session.docChanged);
    // The refused file must not join the recent list.
    QCOMPARE(f.window().recentFiles(), QStringList{office});
}

void TestMainWindow::recentFilesInTheirOwnSection()
{
    Fixture f;
    QTemporaryDir dir;
    QStringList files;
    // The fifth name contains '&' to test escaping in the menu text.
    for (const char *name : {"a.rcf", "b.rcf", "c.rcf", "d.rcf", "e&f.rcf"})
        files << writeProject(dir, name, name);
    // Opening a to e in turn makes e the newest recent file.
    for (const QString &file : files)
        f.window().openRequested(file);
    // The menu shows four recent files, newest first: e&f, d, c, b. a falls off. The '&' in e&f is
    // doubled so it shows literally instead of marking a mnemonic. The section sits between its
    // own separators, just above Exit.
    const QStringList expected = strings({"mnuFileNew=&New", "mnuFileOpen=&Open...", "mnuFileSave=&Save",
                                          "mnuFileSaveAs=Save &As...", "-", "mnuFileNewJob=New &Job...",
                                          "mnuFileOpenJob=Open Jo&b...", "mnuFileSaveJob=Sa&ve Job",
                                          "mnuFileSaveJobAs=Sav&e Job As...", "-", "mnuFilePrint=&Print",
                                          "mnuFilePrintSetup=P&rint Setup and Preview...",
                                          "mnuFileExportPdf=Expor&t as PDF...", "-"})
                                 + QStringList{u"mnuRecentFile(0)=&1 "_qs + QString(files[4]).replace(u'&', u"&&"_qs),
                                               u"mnuRecentFile(1)=&2 "_qs + files[3],
                                               u"mnuRecentFile(2)=&3 "_qs + files[2],
                                               u"mnuRecentFile(3)=&4 "_qs + files[1]}
                                 + strings({"-", "mnuFileExit=E&xit"});
    QCOMPARE(visibleItems(f.menu("mnuFile")), expected);

    // A recent file opens as Open does; saving moves a file to the top.
    f.action("mnuRecentFile(3)")->trigger();
    QCOMPARE(kelvane::test::shownCaption(f.window()), u"Kelvane 2.0e - "_qs + files[1]);
    QCOMPARE(f.window().recentFiles().front(), files[1]);
}

void TestMainWindow::missingRecentFileIsReportedAndRemoved()
{
    Fixture f;
    QTemporaryDir dir;
    const QString a = writeProject(dir, "a.rcf", "A");
    const QString b = writeProject(dir, "b.rcf", "B");
    f.window().openRequested(a);
    // Opening a then b makes the list b, a, so slot 1 is a.
    f.window().openRequested(b);
    // a is deleted after it joined the list.
    QVERIFY(QFile::remove(a));
    f.prompts.clear();
    // Opening the missing file warns with its path and keeps b open.
    f.action("mnuRecentFile(1)")->trigger();
    QCOMPARE(f.prompts.kinds(), strings({"warning"}));
    QVERIFY2(f.prompts.lastText().contains(a), qPrintable(f.prompts.lastText()));
    QCOMPARE(kelvane::test::shownCaption(f.window()), u"Kelvane 2.0e - "_qs + b);
    // The missing file is removed from the list, and its slot is hidden.
    QCOMPARE(f.window().recentFiles(), QStringList{b});
    QVERIFY(!f.action("mnuRecentFile(1)")->isVisible());
}

// A job file handed to the program opens in the Job window and joins the
// recent files; a room opened from it and saved shows its new figures.
void TestMainWindow::jobOpensItsRoomsAndFollowsTheirSaves()
{
    Fixture f;
    QTemporaryDir dir;
    ProjectRecord record = defaultProject();
    // The room is given a construction, a wall height and wall lengths. The entry at index 0 is
    // zero and entries 1 to 4 are 3000.
    record.RoomConstr = 1;
    record.WallHeight = 2500;
    record.WallLength = {0, 3000, 3000, 3000, 3000};
    // Every element up to and including kCeiling is given position 2.
    for (int e = 0; e <= kCeiling; ++e)
        record.IntPos[e] = 2;  // external
    const QString room = QDir(dir.path()).filePath(QStringLiteral("room.rcf"));
    QVERIFY(saveProjectFile(room.toStdString(), record).ok());
    Job job;
    // The job holds one room, pointing at the file just saved.
    job.rooms = {{room, QStringLiteral("Room"), 2, {}, {}}};
    const QString jobFile = QDir(dir.path()).filePath(QStringLiteral("flat.rcj"));
    QVERIFY(saveJobFile(jobFile, job).ok());

    // A job file handed over opens in the Job window rather than as a project.
    f.window().openRequested(jobFile);
    JobWindow &w = f.window().jobWindow();
    QVERIFY(w.isVisible());
    // The Job window and the recent list both hold the path with native separators.
    QCOMPARE(w.fileName(), QDir::toNativeSeparators(jobFile));
    QCOMPARE(f.window().recentFiles().value(0), QDir::toNativeSeparators(jobFile));
    // The room's total load is captured before the edit, for comparison after the save.
    const QString before = w.table()->item(0, static_cast<int>(JobColumn::TotalLoad))->text();

    // Opening room 0 loads that room's file into the main document.
    w.openRoom(0);
    QCOMPARE(f.window().document().currentFileName(), room);
    f.session.record.WallHeight = 5000;
    f.session.docChanged = true;
    // The room already has a file name, so Save asks nothing.
    f.window().fileCommands().Save();
    // The Job window must show the new total, formatted as reportFigure formats the room's result
    // in watts for International units.
    const QString after = w.table()->item(0, static_cast<int>(JobColumn::TotalLoad))->text();
    QVERIFY2(after != before, qPrintable(after));
    QCOMPARE(after, QString::fromStdString(reportFigure(w.roomResult(0).size.watts, UnitSystem::International)));
    w.close();
}

// QTEST_MAIN provides main() with an application object and runs every test slot. The .moc include
// is needed because a Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(TestMainWindow)
#include "tst_mainwindow.moc"
