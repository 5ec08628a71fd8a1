// The shell with the real input screens: the unit switch's rounding, Open
// in American units, a half-typed value committed before a menu acts, and
// a file whose list positions the screens cannot show.

#include "common/testbase.h"
#include "app/filecommands.h"
#include "engine/loadsummary.h"
#include "app/mainwindow.h"
#include "common/scriptedprompts.h"
#include "shellfixture.h"
#include "model/projectfile.h"
#include "refdb/referencelist.h"
#include "screens/enclosuresscreen.h"
#include "screens/fenestrationscreen.h"
#include "screens/regimescreen.h"
#include "shared/appcontext.h"
#include "tempsettings.h"
#include "units/entry.h"

#include <QFile>
#include <QLabel>
#include <QRegularExpression>
#include <QLineEdit>
#include <QMenu>
#include <QTemporaryDir>
#include <QtTest>

using namespace kelvane;
using kelvane::test::FakeScreen;
using kelvane::test::ScriptedPrompts;
using Answer = UserPrompts::Answer;

namespace {

// Every message a test does not expect is a failure here.
struct Shell : kelvane::test::Shell {
    explicit Shell(UnitSystem units = UnitSystem::International) : kelvane::test::Shell(units, Messages::Unexpected) {}
};

} // namespace

class TestShellScreens : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init() { kelvane::test::failOnUnexpectedWarnings(); }
    void unitSwitchRounding_data();
    void unitSwitchRounding();
    void openInAmericanUnits();
    void halfTypedValueBoundedBeforeMenu();
    void positionOutsideListGivesNewProject();
    void liveTotalFollowsEdits_data();
    void liveTotalFollowsEdits();
    void failedOpenLeavesAnUnchangedProject();
};

void TestShellScreens::unitSwitchRounding_data()
{
    QTest::addColumn<QString>("box");
    QTest::addColumn<int>("index");
    QTest::addColumn<bool>("lShaped");
    QTest::addColumn<int>("value");
    QTest::addColumn<QString>("american");
    QTest::addColumn<int>("stored");
    QTest::addColumn<QString>("back");
    // While American units are shown the record holds what they show;
    // back in International units it holds exactly what it held before.
    QTest::newRow("height 2000mm is 79in") << "txtWallHeight" << -1 << false << 2000 << "79 in" << 2007 << "2000 mm";
    // Below the box's minimum while shown in inches; only leaving the box
    // would correct it.
    QTest::newRow("l wall 1000mm is 39in") << "txtLWallLength" << 3 << true << 1000 << "39 in" << 991 << "1000 mm";
    QTest::newRow("air rate 21 rounds to 20") << "txtSanNorm" << -1 << false << 21 << "12 cu.ft/min" << 20
                                              << "21 cu.m/h";
    QTest::newRow("air rate 20 stays") << "txtSanNorm" << -1 << false << 20 << "12 cu.ft/min" << 20 << "20 cu.m/h";
    QTest::newRow("misc gain 10 becomes 9") << "txtNonelectric" << -1 << false << 10 << "9 BTU/h" << 9 << "10 kJ/h";
    QTest::newRow("misc gain 1000 stays") << "txtNonelectric" << -1 << false << 1000 << "948 BTU/h" << 1000
                                          << "1000 kJ/h";
    QTest::newRow("room 24C survives") << "txtRoomTemp" << -1 << false << 24 << "75 °F" << 24 << "24 °C";
    QTest::newRow("room 25C is 77F") << "txtRoomTemp" << -1 << false << 25 << "77 °F" << 25 << "25 °C";
}

void TestShellScreens::unitSwitchRounding()
{
    QFETCH(QString, box);
    QFETCH(int, index);
    QFETCH(bool, lShaped);
    QFETCH(int, value);
    QFETCH(QString, american);
    QFETCH(int, stored);
    QFETCH(QString, back);
    Shell s;
    const BoxSpec *entry = findBox(box.toStdString());
    QVERIFY(entry);
    const QString name = QString::fromStdString(controlName(*entry, index));
    if (lShaped)
        s.session.record.RoomLayout = 1;
    fieldRef(s.session.record, entry->field, index) = value;
    s.window.RefillControls();
    s.session.docChanged = true;

    s.window.switchUnits(1);
    QCOMPARE(s.box(name)->text(), american);
    QCOMPARE(fieldRef(s.session.record, entry->field, index), stored);
    QVERIFY(s.session.docChanged);

    s.window.switchUnits(0);
    QCOMPARE(s.box(name)->text(), back);
    QCOMPARE(fieldRef(s.session.record, entry->field, index), value);
    QVERIFY(s.session.docChanged);
}

void TestShellScreens::openInAmericanUnits()
{
    Shell s(UnitSystem::American);
    ProjectRecord r = defaultProject();
    r.WallHeight = 3000;
    r.SanNormRate = 21;
    s.writeProject(QStringLiteral("office.rcf"), r);
    s.prompts.answerFile(s.path(QStringLiteral("office.rcf")));
    s.window.fileCommands().Open();

    QCOMPARE(s.box(QStringLiteral("txtWallHeight"))->text(), QStringLiteral("118 in"));
    QCOMPARE(s.session.record.WallHeight, 2997);
    QCOMPARE(s.session.record.SanNormRate, 20);
    QVERIFY(!s.session.docChanged);
    QCOMPARE(kelvane::test::shownCaption(s.window), QStringLiteral("Kelvane 2.0e - ") + s.path(QStringLiteral("office.rcf")));
}

void TestShellScreens::halfTypedValueBoundedBeforeMenu()
{
    Shell s;
    s.window.show();
    QVERIFY(QTest::qWaitForWindowActive(&s.window));
    s.window.ButtonClick(QStringLiteral("Enclosures"));
    QLineEdit *height = s.box(QStringLiteral("txtWallHeight"));
    height->setFocus();
    QVERIFY(height->hasFocus());
    height->selectAll();
    QTest::keyClicks(height, QStringLiteral("500"));
    QCOMPARE(s.session.record.WallHeight, 500);

    Q_EMIT s.window.findChild<QMenu *>(QStringLiteral("mnuFile"))->aboutToShow();
    QCOMPARE(s.session.record.WallHeight, 2000);
    QCOMPARE(height->text(), QStringLiteral("2000 mm"));
    QVERIFY(height->hasFocus());
}

void TestShellScreens::positionOutsideListGivesNewProject()
{
    Shell s;
    ProjectRecord r = defaultProject();
    r.WallHeight = 3000;
    r.ExtShade[4] = 12;  // the exterior shading list has 8 entries
    s.writeProject(QStringLiteral("odd.rcf"), r);
    s.prompts.setStrictMessages(false);
    s.prompts.answerFile(s.path(QStringLiteral("odd.rcf")));
    s.window.fileCommands().Open();

    QCOMPARE(s.prompts.kinds(), QStringList({QStringLiteral("open"), QStringLiteral("warning")}));
    QVERIFY2(s.prompts.lastText().startsWith(s.path(QStringLiteral("odd.rcf")) + u'\n'),
             qPrintable(s.prompts.lastText()));
    QCOMPARE(s.session.currentFileName, std::string("Untitled"));
    QCOMPARE(s.box(QStringLiteral("txtWallHeight"))->text(), QStringLiteral("2000 mm"));
    QCOMPARE(s.session.record.WallHeight, 2000);
    QCOMPARE(s.session.record.ExtShade[4], 0);
    QVERIFY(!s.session.docChanged);
    QCOMPARE(kelvane::test::shownCaption(s.window), QStringLiteral("Kelvane 2.0e - Untitled"));
}

// A file that is no project, opened with its key while a value is being
// typed: the new blank project stands unchanged, also once the focus moves
// on through its boxes.
void TestShellScreens::failedOpenLeavesAnUnchangedProject()
{
    Shell s;
    s.prompts.setStrictMessages(false);
    s.window.show();
    QVERIFY(QTest::qWaitForWindowActive(&s.window));
    s.window.ButtonClick(QStringLiteral("Enclosures"));
    QLineEdit *height = s.box(QStringLiteral("txtWallHeight"));
    height->setFocus();
    height->selectAll();
    QTest::keyClicks(height, QStringLiteral("2700"));
    QVERIFY(s.session.docChanged);

    const QString picture = s.path(QStringLiteral("picture.rcf"));
    QFile file(picture);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("\x89PNG\r\n\x1a\n", 8);
    file.close();
    s.prompts.answer(Answer::No);
    s.prompts.answerFile(picture);
    QTest::keySequence(height, QKeySequence::Open);

    QCOMPARE(s.prompts.kinds(), (QStringList{QStringLiteral("question"), QStringLiteral("open"), QStringLiteral("warning")}));
    QCOMPARE(s.session.currentFileName, std::string("Untitled"));
    QCOMPARE(s.session.record.WallHeight, 2000);
    QVERIFY(!s.session.docChanged);
    s.box(QStringLiteral("txtWallLength(1)"))->setFocus();
    s.box(QStringLiteral("txtWallLength(2)"))->setFocus();
    QVERIFY(!s.session.docChanged);
    QVERIFY(!s.window.isWindowModified());
}

// Each keystroke on an input screen shows the Report's total in the status
// bar at once, with kW or tons beside it; leaving the box (which bounds
// the value) and a unit switch update it too.
void TestShellScreens::liveTotalFollowsEdits_data()
{
    QTest::addColumn<UnitSystem>("units");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<double>("perLargeUnit");
    QTest::newRow("International") << UnitSystem::International << "3500"
                                   << R"(^Total load: (\d+\.\d) W \((\d+\.\d\d) kW\)$)" << 1000.0;
    QTest::newRow("American") << UnitSystem::American << "140"
                              << R"(^Total load: (\d+\.\d) BTU/h \((\d+\.\d\d) tons\)$)" << 12000.0;
}

void TestShellScreens::liveTotalFollowsEdits()
{
    QFETCH(UnitSystem, units);
    QFETCH(QString, typed);
    QFETCH(QString, pattern);
    QFETCH(double, perLargeUnit);
    Shell s(units);
    // A room that gains through its walls, so that its height matters.
    s.session.record.IntTemp = {35, 35, 35, 35, 35, 35, 35};
    s.window.RefillControls();
    auto *status = s.window.findChild<QLabel *>(QStringLiteral("sbrLiveTotal"));
    QVERIFY(status);
    const QRegularExpression re(pattern);
    // The status shows the figure the Report shows, and the larger unit
    // agrees with it.
    const auto check = [&] {
        const auto m = re.match(status->text());
        QVERIFY2(m.hasMatch(), qPrintable(status->text()));
        const LoadSummary report = Recalculate(s.session.record, s.session.caches, units);
        QCOMPARE(m.captured(1), QString::fromStdString(report.totalLoad.figure));
        QVERIFY(qAbs(m.captured(2).toDouble() - m.captured(1).toDouble() / perLargeUnit) <= 0.0051);
    };
    check();
    const QString before = status->text();

    s.window.show();
    QVERIFY(QTest::qWaitForWindowActive(&s.window));
    s.window.ButtonClick(QStringLiteral("Enclosures"));
    QLineEdit *height = s.box(QStringLiteral("txtWallHeight"));
    height->setFocus();
    height->selectAll();
    QStringList seen;
    for (const QChar c : typed) {
        QTest::keyClicks(height, QString(c));
        check();
        seen << status->text();
    }
    QVERIFY(status->text() != before);
    QCOMPARE(seen.size(), typed.size());
    QCOMPARE(QSet<QString>(seen.begin(), seen.end()).size(), typed.size());

    // Leaving the box puts the height back within its bounds: 1 becomes
    // the minimum, and the total follows.
    height->selectAll();
    QTest::keyClicks(height, QStringLiteral("1"));
    const QString tiny = status->text();
    s.box(QStringLiteral("txtWallLength(1)"))->setFocus();
    check();
    QVERIFY(status->text() != tiny);

    s.window.switchUnits(units == UnitSystem::American ? 0 : 1);
    QVERIFY(!re.match(status->text()).hasMatch());
}

QTEST_MAIN(TestShellScreens)
#include "tst_shellscreens.moc"
