// What reaches the record through the ways a user enters and keeps data:
// a focused box while New or Open refills the screens, names the
// reference database lacks, a look in the other unit system, typed text
// read with a note, and a file that is no project at all. The real input
// screens in the real main window, driven by focus, typing, toolbar and
// menu commands.

#include "common/testbase.h"
#include "app/filecommands.h"
#include "app/mainwindow.h"
#include "common/scriptedprompts.h"
#include "shellfixture.h"
#include "model/projectfile.h"
#include "shared/appcontext.h"
#include "refdb/referencelist.h"
#include "screens/enclosuresscreen.h"
#include "screens/fenestrationscreen.h"
#include "screens/regimescreen.h"
#include "tempsettings.h"
#include "units/entry.h"

#include <QComboBox>
#include <QFile>
#include <QImage>
#include <QLineEdit>
#include <QMenu>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QToolBar>
#include <QToolButton>
#include <QtTest>

using namespace kelvane;
using kelvane::test::FakeScreen;
using kelvane::test::ScriptedPrompts;
using kelvane::test::Shell;
using Answer = UserPrompts::Answer;

namespace {

int32_t stored(const Session &session, const QString &control)
{
    const auto ref = findControl(control.toStdString());
    if (!ref)
        qFatal("no box %s", qPrintable(control));
    return fieldValue(session.record, ref->box->field, ref->index);
}

} // namespace

class TestEntryFlows : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init() { kelvane::test::failOnUnexpectedWarnings(); }

    void focusedBoxNeverFeedsTheRefill_data();
    void focusedBoxNeverFeedsTheRefill();

    void missingNamesAreToldOncePerRefill();
    void foundNamesSayNothing();

    void unitRoundTripReturnsTheRecord();
    void valueEditedInOtherUnitsIsKept();
    void openedInAmericanUnitsReturnsTheFile();

    void boundedOrPartlyReadTextIsNoted();

    void fileThatIsNoProjectIsSaidInWords_data();
    void fileThatIsNoProjectIsSaidInWords();
};

void TestEntryFlows::focusedBoxNeverFeedsTheRefill_data()
{
    QTest::addColumn<QString>("screen");
    QTest::addColumn<QString>("list");      // chosen first, so the box shows
    QTest::addColumn<QString>("entry");     // "" the first product of the list
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("command");   // "toolbar-new", "menu-new", "open", "units"

    QTest::newRow("layers, New from the toolbar")
        << "Enclosures" << "cboIsolName(1)" << "" << "txtIsolCount(1)" << "3" << "toolbar-new";
    QTest::newRow("layers, New from the menu")
        << "Enclosures" << "cboIsolName(1)" << "" << "txtIsolCount(1)" << "3" << "menu-new";
    QTest::newRow("layers, Open")
        << "Enclosures" << "cboIsolName(1)" << "" << "txtIsolCount(1)" << "3" << "open";
    QTest::newRow("solar portion, type changed by New")
        << "Enclosures" << "cboIntPos(2)" << "External (light)" << "txtSolarPercent(2)" << "40" << "toolbar-new";
    QTest::newRow("aperture quantity, New")
        << "Fenestration" << "cboFenName(1)" << "" << "txtFenNumber(1)" << "4" << "toolbar-new";
    QTest::newRow("aperture width, Open")
        << "Fenestration" << "cboFenName(1)" << "" << "txtApertWidth(1)" << "3000" << "open";
    QTest::newRow("forced air temperature, New")
        << "Regime" << "cboRoomAmb" << "Forced" << "txtVentTemp" << "31" << "toolbar-new";
    QTest::newRow("unit switch keeps the box's own value")
        << "Enclosures" << "cboIsolName(1)" << "" << "txtIsolCount(1)" << "3" << "units";
}

void TestEntryFlows::focusedBoxNeverFeedsTheRefill()
{
    QFETCH(QString, screen);
    QFETCH(QString, list);
    QFETCH(QString, entry);
    QFETCH(QString, box);
    QFETCH(QString, typed);
    QFETCH(QString, command);

    Shell s;
    // A new project as the screens show it: a rectangular room copies
    // walls 1 and 2 into walls 3 and 4.
    const ProjectRecord fresh = s.session.record;
    s.writeProject(QStringLiteral("plain.rcf"), fresh);
    s.showActive();
    s.window.ButtonClick(screen);
    s.choose(list, entry);
    s.typeInto(box, typed);
    QCOMPARE(stored(s.session, box), typed.toInt());

    if (command == QLatin1String("toolbar-new")) {
        s.prompts.answer(Answer::No);
        QTest::mouseClick(s.button(QStringLiteral("New")), Qt::LeftButton);
    } else if (command == QLatin1String("menu-new")) {
        Q_EMIT s.window.findChild<QMenu *>(QStringLiteral("mnuFile"))->aboutToShow();
        s.prompts.answer(Answer::No);
        s.window.findChild<QAction *>(QStringLiteral("mnuFileNew"))->trigger();
    } else if (command == QLatin1String("open")) {
        s.prompts.answer(Answer::No);
        s.prompts.answerFile(s.path(QStringLiteral("plain.rcf")));
        QTest::mouseClick(s.button(QStringLiteral("Open")), Qt::LeftButton);
    } else {
        s.window.findChild<QAction *>(QStringLiteral("mnuUnitsOption(1)"))->trigger();
        s.window.findChild<QAction *>(QStringLiteral("mnuUnitsOption(0)"))->trigger();
        QCOMPARE(stored(s.session, box), typed.toInt());
        QCOMPARE(s.control(box)->text(), typed);
        return;
    }

    QVERIFY(s.prompts.allAnswersUsed());
    QCOMPARE(s.session.record, fresh);
    QVERIFY(!s.session.docChanged);
}

void TestEntryFlows::missingNamesAreToldOncePerRefill()
{
    Shell s;
    ProjectRecord r = defaultProject();
    r.IsolName[1].assign("Felt of 1990");
    r.IsolName[5].assign("Felt of 1990");
    r.IsolName[2].assign("Glass wool batt 100");
    r.FenName[3].assign("Leaded glass");
    r.CityName.assign("Atlantis");
    s.writeProject(QStringLiteral("old.rcf"), r);

    s.prompts.answerFile(s.path(QStringLiteral("old.rcf")));
    s.window.fileCommands().Open();
    QCOMPARE(s.prompts.kinds(), QStringList({QStringLiteral("open"), QStringLiteral("information")}));
    const QString text = s.prompts.lastText();
    QVERIFY2(text.contains(QStringLiteral("\"Felt of 1990\"")), qPrintable(text));
    QVERIFY2(text.contains(QStringLiteral("Wall 1, Ceiling")), qPrintable(text));
    QVERIFY2(!text.contains(QStringLiteral("Glass wool batt 100")), qPrintable(text));
    QVERIFY2(text.contains(QStringLiteral("\"Leaded glass\"")), qPrintable(text));
    QVERIFY2(text.contains(QStringLiteral("Aperture 3")), qPrintable(text));
    QVERIFY2(text.contains(QStringLiteral("\"Atlantis\"")), qPrintable(text));
    QVERIFY2(text.contains(QStringLiteral("Northern Hemisphere")), qPrintable(text));

    // The record keeps the names; the screens show the special entries.
    QCOMPARE(s.session.record.IsolName[1].trimmedUtf8(), std::string("Felt of 1990"));
    QCOMPARE(s.control<QComboBox>(QStringLiteral("cboIsolName(1)"))->currentIndex(), 0);
    QVERIFY(!s.session.docChanged);

    // Every refill tells it once more, once.
    s.prompts.clear();
    s.window.switchUnits(1);
    QCOMPARE(s.prompts.kinds(), QStringList({QStringLiteral("information")}));
    QCOMPARE(s.prompts.lastText(), text);
}

void TestEntryFlows::foundNamesSayNothing()
{
    Shell s;
    ProjectRecord r = defaultProject();
    r.IsolName[1].assign("Glass wool batt 100");
    r.CityName.assign("Aarhus, Denmark");
    s.writeProject(QStringLiteral("fine.rcf"), r);
    s.prompts.answerFile(s.path(QStringLiteral("fine.rcf")));
    s.window.fileCommands().Open();
    QCOMPARE(s.prompts.kinds(), QStringList({QStringLiteral("open")}));
}

void TestEntryFlows::unitRoundTripReturnsTheRecord()
{
    Shell s;
    ProjectRecord r = defaultProject();
    r.WallHeight = 2700;
    r.WallLength[1] = 6000;
    r.WallLength[2] = 4000;
    r.RoomLayout = 1;
    r.WallLength[3] = 2500;
    r.WallLength[4] = 2000;
    r.ApertHeight[1] = 2400;
    r.ApertWidth[1] = 1500;
    r.SanNormRate = 30;
    r.Nonelectric = 10;
    r.RoomTemp = 26;
    r.IntTemp[3] = 27;
    s.session.record = r;
    s.window.RefillControls();
    const ProjectRecord before = s.session.record;
    QCOMPARE(before, r);

    s.window.findChild<QAction *>(QStringLiteral("mnuUnitsOption(1)"))->trigger();
    // American units show and count what they always did.
    QCOMPARE(s.control(QStringLiteral("txtWallHeight"))->text(), QStringLiteral("106 in"));
    QCOMPARE(s.session.record.WallHeight, 2692);
    QCOMPARE(s.session.record.WallLength[1], 5994);
    QCOMPARE(s.session.record.ApertHeight[1], 2388);
    QCOMPARE(s.session.record.SanNormRate, 31);
    QVERIFY(!s.session.docChanged);

    s.window.findChild<QAction *>(QStringLiteral("mnuUnitsOption(0)"))->trigger();
    QCOMPARE(s.session.record, before);
    QCOMPARE(s.control(QStringLiteral("txtWallHeight"))->text(), QStringLiteral("2700 mm"));
    QCOMPARE(s.control(QStringLiteral("txtSanNorm"))->text(), QStringLiteral("30 cu.m/h"));
    QVERIFY(!s.session.docChanged);
}

void TestEntryFlows::valueEditedInOtherUnitsIsKept()
{
    Shell s;
    s.session.record.WallHeight = 2700;
    s.session.record.ApertHeight[2] = 2400;
    s.window.RefillControls();
    s.showActive();
    s.window.switchUnits(1);
    s.window.ButtonClick(QStringLiteral("Enclosures"));
    s.typeInto(QStringLiteral("txtWallHeight"), QStringLiteral("100"));
    s.leave(QStringLiteral("txtWallHeight"));
    QCOMPARE(s.session.record.WallHeight, 2540);

    s.window.switchUnits(0);
    QCOMPARE(s.session.record.WallHeight, 2540);
    QCOMPARE(s.control(QStringLiteral("txtWallHeight"))->text(), QStringLiteral("2540 mm"));
    QCOMPARE(s.session.record.ApertHeight[2], 2400);
    QVERIFY(s.session.docChanged);
}

void TestEntryFlows::openedInAmericanUnitsReturnsTheFile()
{
    Shell s(UnitSystem::American);
    ProjectRecord r = defaultProject();
    r.WallHeight = 3000;
    r.SanNormRate = 21;
    r.WallLength[3] = r.WallLength[1];  // as a rectangular room holds them
    r.WallLength[4] = r.WallLength[2];
    s.writeProject(QStringLiteral("office.rcf"), r);
    s.prompts.answerFile(s.path(QStringLiteral("office.rcf")));
    s.window.fileCommands().Open();
    QCOMPARE(s.session.record.WallHeight, 2997);

    s.window.switchUnits(0);
    QCOMPARE(s.session.record, r);
    QVERIFY(!s.session.docChanged);
}

void TestEntryFlows::boundedOrPartlyReadTextIsNoted()
{
    Shell s;
    s.showActive();
    s.window.ButtonClick(QStringLiteral("Enclosures"));

    s.typeInto(QStringLiteral("txtWallHeight"), QStringLiteral("4.5 m"));
    s.leave(QStringLiteral("txtWallHeight"));
    QCOMPARE(s.session.record.WallHeight, 4500);
    QCOMPARE(s.control(QStringLiteral("txtWallHeight"))->text(), QStringLiteral("4500 mm"));
    QCOMPARE(s.status(), QString());

    s.typeInto(QStringLiteral("txtWallHeight"), QStringLiteral("12abc"));
    s.leave(QStringLiteral("txtWallHeight"));
    QCOMPARE(s.session.record.WallHeight, 2000);
    QVERIFY2(s.status().contains(QStringLiteral("2000 mm")), qPrintable(s.status()));
    QVERIFY2(s.status().contains(QStringLiteral("12abc")), qPrintable(s.status()));
    // Never a message box while typing.
    QCOMPARE(s.prompts.kinds(), QStringList());
}

void TestEntryFlows::fileThatIsNoProjectIsSaidInWords_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<QString>("detail");
    QTest::newRow("a photo") << 300 << "Construction";
    QTest::newRow("a small picture") << 4 << "bytes";
}

void TestEntryFlows::fileThatIsNoProjectIsSaidInWords()
{
    QFETCH(int, width);
    QFETCH(QString, detail);
    Shell s;
    const ProjectRecord fresh = s.session.record;
    QImage picture(width, width, QImage::Format_RGB32);
    for (int y = 0; y < width; ++y) {
        for (int x = 0; x < width; ++x)
            picture.setPixel(x, y, qRgb((x * 37 + y * 11) % 256, (x * x + y * 7) % 256, (x ^ y) % 256));
    }
    QVERIFY(picture.save(s.path(QStringLiteral("holiday.png"))));

    s.prompts.answerFile(s.path(QStringLiteral("holiday.png")));
    s.window.fileCommands().Open();
    QCOMPARE(s.prompts.kinds(), QStringList({QStringLiteral("open"), QStringLiteral("warning")}));
    const QString text = s.prompts.lastText();
    QVERIFY2(text.startsWith(s.path(QStringLiteral("holiday.png")) + u'\n'), qPrintable(text));
    QVERIFY2(text.contains(QStringLiteral("not a Kelvane project")), qPrintable(text));
    QVERIFY2(text.contains(detail), qPrintable(text));
    QVERIFY2(text.contains(QStringLiteral("new project")), qPrintable(text));
    QVERIFY2(!text.contains(QStringLiteral("Invalid property value")), qPrintable(text));
    QVERIFY2(!text.contains(QStringLiteral("cbo")), qPrintable(text));
    QCOMPARE(s.session.currentFileName, std::string("Untitled"));
    QCOMPARE(s.session.record, fresh);
}

QTEST_MAIN(TestEntryFlows)
#include "tst_entryflows.moc"
