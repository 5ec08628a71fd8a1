// The Job window: building a job (add, rename, count, reorder, remove),
// the block total against hand sums, a missing room shown as missing,
// saving and opening the job, and rows that follow their files.

#include "common/testbase.h"
#include "app/jobwindow.h"
#include "app/mainwindow.h"
#include "app/program.h"
#include "common/scriptedprompts.h"
#include "engine/enginefixture.h"
#include "engine/split.h"
#include "model/projectfile.h"
#include "runningprogram.h"
#include "units/units.h"

#include <QAbstractButton>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QtTest>

using namespace kelvane;
using kelvane::test::ScriptedPrompts;
using Answer = UserPrompts::Answer;

namespace {

// A room of `length` × `length` mm, walls to the outside: its load grows with it.
ProjectRecord room(int32_t length)
{
    test::Room r;
    r.record.WallLength = {0, length, length, length, length};
    return r.record;
}

QString writeRoom(const QTemporaryDir &dir, const QString &name, const ProjectRecord &record)
{
    const QString path = dir.filePath(name);
    if (!saveProjectFile(path.toStdString(), record).ok())
        qFatal("cannot write %s", qPrintable(path));
    return path;
}

// The room's total load as the Report screen shows it, in tenths.
qint64 shownTenths(const ProjectRecord &record)
{
    const LoadSummary s = Recalculate(record, test::Room().caches, UnitSystem::International);
    return qRound64(QString::fromStdString(s.totalLoad.figure).toDouble() * 10);
}

QString cell(const JobWindow &w, int row, JobColumn column)
{
    return w.table()->item(row, static_cast<int>(column))->text();
}

QString tenthsText(qint64 tenths) { return QStringLiteral("%1.%2").arg(tenths / 10).arg(tenths % 10); }

qint64 tenthsOf(const QString &figure) { return qRound64(figure.toDouble() * 10); }

// Types `text` into a cell as a user does: F2, everything selected, the
// text, Enter.
void typeIntoCell(JobWindow &w, int row, JobColumn column, const QString &text)
{
    QTableWidget *table = w.table();
    table->setFocus();
    table->setCurrentCell(row, static_cast<int>(column));
    QTest::keyClick(table, Qt::Key_F2);
    const QPointer<QLineEdit> editor = qobject_cast<QLineEdit *>(QApplication::focusWidget());
    QVERIFY2(editor && table->isAncestorOf(editor), "F2 opens the cell's editor");
    editor->selectAll();
    if (text.isEmpty())
        QTest::keyClick(editor, Qt::Key_Delete);
    else
        QTest::keyClicks(editor, text);
    QTest::keyClick(editor, Qt::Key_Return);
    // The view commits and closes the editor after the key press.
    QTRY_VERIFY_WITH_TIMEOUT(!editor || !editor->isVisible(), 20000);
}

// The room's supply airflow as the Report panel's split gives it at `celsius`.
QString flowAt(const ProjectRecord &record, double celsius)
{
    LoadDetails details;
    Recalculate(record, test::Room().caches, UnitSystem::International, ".", &details);
    return QString::fromStdString(formatFixed(*loadSplit(details, celsius).supplyFlow, 1));
}

using test::RunningProgram;

} // namespace

class TestJobWindow : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init() { kelvane::test::failOnUnexpectedWarnings(); }

    void buildAJob();
    void missingRoomShownAsMissing();
    void saveAndOpen();
    void rowsFollowTheirFiles();
    void enterAndDoubleClickOpenTheRoom();
    void supplyAirTemperaturePerRoom();
    void goneWithACellBeingEdited();
    void followsTheReportScreensSupplyAir();
    void accessKeysAreDistinct();
};

void TestJobWindow::buildAJob()
{
    QTemporaryDir dir;
    const ProjectRecord small = room(3000);
    const ProjectRecord large = room(6000);
    const QString a = writeRoom(dir, QStringLiteral("small.rcf"), small);
    const QString b = writeRoom(dir, QStringLiteral("large.rcf"), large);
    ScriptedPrompts prompts;
    JobWindow w(prompts, nullptr, UnitSystem::International, {});
    // What acts on a chosen room is there only with one to act on.
    const auto enabled = [&w] {
        QString states;
        for (const char *name : {"cmdRemoveRoom", "cmdMoveUp", "cmdMoveDown", "cmdOpenRoom"})
            states += w.findChild<QPushButton *>(QLatin1String(name))->isEnabled() ? u'1' : u'0';
        return states;
    };
    QCOMPARE(enabled(), QStringLiteral("0000"));

    prompts.answerFile(a + u'\n' + b);
    w.addRoomsDialog();
    QCOMPARE(w.job().rooms.size(), 2);
    w.selectRoom(0);
    QCOMPARE(enabled(), QStringLiteral("1011"));
    w.selectRoom(1);
    QCOMPARE(enabled(), QStringLiteral("1101"));
    QCOMPARE(w.table()->rowCount(), 3);  // two rooms and the block total
    QCOMPARE(cell(w, 0, JobColumn::Room), QStringLiteral("small"));
    QCOMPARE(cell(w, 0, JobColumn::TotalLoad), tenthsText(shownTenths(small)));
    QCOMPARE(cell(w, 2, JobColumn::Room), QStringLiteral("Block total"));
    QCOMPARE(cell(w, 2, JobColumn::TotalLoad), tenthsText(shownTenths(small) + shownTenths(large)));
    QCOMPARE(cell(w, 2, JobColumn::Notes), QStringLiteral("sum of room peaks; the plant peak may be lower"));
    QVERIFY(w.isChanged());

    // The count and the name are edited in their cells.
    w.table()->item(1, static_cast<int>(JobColumn::Count))->setText(QStringLiteral("3"));
    w.table()->item(1, static_cast<int>(JobColumn::Room))->setText(QStringLiteral("Suite"));
    QCOMPARE(w.job().rooms.at(1).count, 3);
    QCOMPARE(w.job().rooms.at(1).name, QStringLiteral("Suite"));
    const qint64 sum = shownTenths(small) + 3 * shownTenths(large);
    QCOMPARE(cell(w, 2, JobColumn::TotalLoad), tenthsText(sum));
    QCOMPARE(cell(w, 2, JobColumn::Count), QStringLiteral("4"));

    // A count that is no count is refused and the cell shows the count again.
    w.table()->item(1, static_cast<int>(JobColumn::Count))->setText(QStringLiteral("0"));
    QCOMPARE(prompts.kinds().last(), QStringLiteral("warning"));
    QCOMPARE(w.job().rooms.at(1).count, 3);
    QCOMPARE(cell(w, 1, JobColumn::Count), QStringLiteral("3"));

    // The diversity scales the block load, not the sum.
    w.findChild<QSpinBox *>(QStringLiteral("spnDiversity"))->setValue(75);
    QCOMPARE(w.job().diversityPercent, 75);
    QCOMPARE(w.block().blockLoad, static_cast<double>(qRound64(sum * 0.75)) / 10.0);
    QCOMPARE(cell(w, 2, JobColumn::TotalLoad), tenthsText(sum));
    const QLabel *blockLines = w.findChild<QLabel *>(QStringLiteral("lblBlock"));
    QVERIFY(blockLines->text().contains(QStringLiteral("Diversity factor: 75 %")));
    QCOMPARE(blockLines->accessibleDescription(), blockLines->text());

    w.selectRoom(1);
    w.moveSelectedRoom(-1);
    QCOMPARE(w.job().rooms.at(0).name, QStringLiteral("Suite"));
    QCOMPARE(cell(w, 0, JobColumn::Room), QStringLiteral("Suite"));
    QCOMPARE(cell(w, 1, JobColumn::Room), QStringLiteral("small"));
    QCOMPARE(w.selectedRoom(), 0);
    w.moveSelectedRoom(-1);  // at the top already
    QCOMPARE(w.job().rooms.at(0).name, QStringLiteral("Suite"));

    w.removeSelectedRoom();
    QCOMPARE(w.job().rooms.size(), 1);
    QCOMPARE(w.table()->rowCount(), 2);
    QCOMPARE(cell(w, 1, JobColumn::TotalLoad), tenthsText(shownTenths(small)));
    QVERIFY(prompts.allAnswersUsed());
}

void TestJobWindow::missingRoomShownAsMissing()
{
    QTemporaryDir dir;
    const ProjectRecord record = room(4000);
    const QString here = writeRoom(dir, QStringLiteral("here.rcf"), record);
    ScriptedPrompts prompts;
    JobWindow w(prompts, nullptr, UnitSystem::International, {});
    w.addRooms({here, dir.filePath(QStringLiteral("gone.rcf"))});
    QCOMPARE(cell(w, 1, JobColumn::Notes), QStringLiteral("missing"));
    QCOMPARE(cell(w, 1, JobColumn::TotalLoad), QStringLiteral("not counted"));
    QVERIFY(w.table()->item(1, 0)->toolTip().contains(QStringLiteral("does not exist")));
    QCOMPARE(w.block().leftOut, 1);
    QCOMPARE(cell(w, 2, JobColumn::TotalLoad), tenthsText(shownTenths(record)));
    QVERIFY(w.findChild<QLabel *>(QStringLiteral("lblBlock"))->text().contains(QStringLiteral("Left out: 1 room")));

    // A room that names a product the database lacks is counted and marked.
    ProjectRecord named = record;
    named.IsolName[1].assign("Foam");
    writeRoom(dir, QStringLiteral("here.rcf"), named);
    w.projectSaved(here);
    QCOMPARE(cell(w, 0, JobColumn::Notes), QStringLiteral("names missing"));
    QVERIFY(cell(w, 0, JobColumn::TotalLoad) != QStringLiteral("not counted"));
}

void TestJobWindow::saveAndOpen()
{
    QTemporaryDir dir;
    const QString a = writeRoom(dir, QStringLiteral("a.rcf"), room(3000));
    ScriptedPrompts prompts;
    QStringList used;
    JobWindow::Hooks hooks;
    hooks.fileUsed = [&used](const QString &file) { used << file; };
    JobWindow w(prompts, nullptr, UnitSystem::International, hooks);
    w.addRooms({a});
    w.findChild<QLineEdit *>(QStringLiteral("txtJobTitle"))->setText(QString());
    QTest::keyClicks(w.findChild<QLineEdit *>(QStringLiteral("txtJobTitle")), QStringLiteral("Flat 4"));
    QCOMPARE(w.job().title, QStringLiteral("Flat 4"));

    // A changed job asks before it is put aside; Cancel keeps it.
    prompts.answer(Answer::Cancel);
    QVERIFY(!w.confirmSaveChanges());
    const QString file = dir.filePath(QStringLiteral("flat.rcj"));
    prompts.answer(Answer::Yes);
    prompts.answerFile(file);
    QVERIFY(w.confirmSaveChanges());
    QVERIFY(!w.isChanged());
    QCOMPARE(used, QStringList{QDir::toNativeSeparators(file)});
    QVERIFY(w.windowTitle().contains(QDir::toNativeSeparators(file)));

    JobWindow other(prompts, nullptr, UnitSystem::International, {});
    QVERIFY(other.openJob(file));
    QCOMPARE(other.job(), w.job());
    QCOMPARE(cell(other, 0, JobColumn::TotalLoad), cell(w, 0, JobColumn::TotalLoad));

    // A file that is no job is refused in words, the job shown stays.
    QFile bad(dir.filePath(QStringLiteral("bad.rcj")));
    QVERIFY(bad.open(QIODevice::WriteOnly));
    bad.write("{\"format\": \"kelvane-job\"");
    bad.close();
    QVERIFY(!other.openJob(bad.fileName()));
    QVERIFY(prompts.lastText().contains(QStringLiteral("not a Kelvane job")));
    QCOMPARE(other.fileName(), QDir::toNativeSeparators(file));
    QVERIFY(prompts.allAnswersUsed());
}

void TestJobWindow::rowsFollowTheirFiles()
{
    QTemporaryDir dir;
    const QString a = writeRoom(dir, QStringLiteral("a.rcf"), room(3000));
    const QString b = writeRoom(dir, QStringLiteral("b.rcf"), room(3000));
    ScriptedPrompts prompts;
    JobWindow w(prompts, nullptr, UnitSystem::International, {});
    w.addRooms({a, b, a});

    // Saved by the program: the rows of that file at once.
    const ProjectRecord larger = room(5000);
    writeRoom(dir, QStringLiteral("a.rcf"), larger);
    w.projectSaved(a);
    QCOMPARE(cell(w, 0, JobColumn::TotalLoad), tenthsText(shownTenths(larger)));
    QCOMPARE(cell(w, 2, JobColumn::TotalLoad), tenthsText(shownTenths(larger)));

    // Changed by someone else: noticed by the file watcher.
    const ProjectRecord largest = room(7000);
    writeRoom(dir, QStringLiteral("b.rcf"), largest);
    QTRY_COMPARE_WITH_TIMEOUT(cell(w, 1, JobColumn::TotalLoad), tenthsText(shownTenths(largest)), 20000);
    QCOMPARE(cell(w, 3, JobColumn::TotalLoad),
             tenthsText(2 * shownTenths(larger) + shownTenths(largest)));
    // Deleted, and back again.
    QVERIFY(QFile::remove(b));
    QTRY_COMPARE_WITH_TIMEOUT(cell(w, 1, JobColumn::Notes), QStringLiteral("missing"), 20000);
    writeRoom(dir, QStringLiteral("b.rcf"), largest);
    QTRY_COMPARE_WITH_TIMEOUT(cell(w, 1, JobColumn::TotalLoad), tenthsText(shownTenths(largest)), 20000);
}

void TestJobWindow::enterAndDoubleClickOpenTheRoom()
{
    QTemporaryDir dir;
    const QString a = writeRoom(dir, QStringLiteral("a.rcf"), room(3000));
    const QString b = writeRoom(dir, QStringLiteral("b.rcf"), room(3000));
    ScriptedPrompts prompts;
    QStringList opened;
    JobWindow::Hooks hooks;
    hooks.openRoom = [&opened](const QString &file) { opened << file; };
    JobWindow w(prompts, nullptr, UnitSystem::International, hooks);
    w.addRooms({a, b});
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    w.selectRoom(1);
    w.table()->setFocus();
    QTest::keyClick(w.table(), Qt::Key_Return);
    QCOMPARE(opened, QStringList{QDir::toNativeSeparators(b)});
    const QRect first = w.table()->visualItemRect(w.table()->item(0, 0));
    // A double-click is a press, a release and the double-click itself.
    QTest::mouseClick(w.table()->viewport(), Qt::LeftButton, {}, first.center());
    QTest::mouseDClick(w.table()->viewport(), Qt::LeftButton, {}, first.center());
    QCOMPARE(opened.size(), 2);
    QCOMPARE(opened.last(), QDir::toNativeSeparators(a));
    // The block row opens nothing.
    w.table()->setCurrentCell(2, 0);
    QTest::keyClick(w.table(), Qt::Key_Return);
    QCOMPARE(opened.size(), 2);
    // Enter that ends the edit of a cell (the editor passes the key on to
    // the table) opens nothing either.
    typeIntoCell(w, 0, JobColumn::Count, QStringLiteral("3"));
    QCOMPARE(w.job().rooms.at(0).count, 3);
    QCOMPARE(opened.size(), 2);
}

// The supply air temperature of each room: the Report screen's until the
// user types one in the room's cell; it feeds the room's airflow and the
// block's, in either unit system, and is saved with the job.
void TestJobWindow::supplyAirTemperaturePerRoom()
{
    QTemporaryDir dir;
    const ProjectRecord small = room(3000);
    const ProjectRecord large = room(6000);
    const QString a = writeRoom(dir, QStringLiteral("small.rcf"), small);
    const QString b = writeRoom(dir, QStringLiteral("large.rcf"), large);
    ScriptedPrompts prompts;
    JobWindow w(prompts, nullptr, UnitSystem::International, {});
    w.addRooms({a, b});
    w.setRoomCount(1, 2);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    const auto supplyCell = [&w](int row) { return w.table()->item(row, static_cast<int>(JobColumn::SupplyAir)); };
    QCOMPARE(supplyCell(0)->text(), QStringLiteral("13.0"));
    QVERIFY(supplyCell(0)->font().italic());
    QCOMPARE(cell(w, 0, JobColumn::SupplyFlow), flowAt(small, 13.0));

    // The Report screen's temperature changes the rooms without their own.
    w.setProgramSupplyTemperature(15.0);
    QCOMPARE(supplyCell(1)->text(), QStringLiteral("15.0"));
    QCOMPARE(cell(w, 1, JobColumn::SupplyFlow), flowAt(large, 15.0));

    typeIntoCell(w, 0, JobColumn::SupplyAir, QStringLiteral("11.5"));
    QCOMPARE(w.job().rooms.at(0).supplyAirTemperature, std::optional<double>(11.5));
    QCOMPARE(supplyCell(0)->text(), QStringLiteral("11.5"));
    QVERIFY(!supplyCell(0)->font().italic());
    QCOMPARE(cell(w, 0, JobColumn::SupplyFlow), flowAt(small, 11.5));
    QVERIFY(w.isChanged());
    // The block's airflow adds the rows' as shown, times the counts.
    QCOMPARE(cell(w, 2, JobColumn::SupplyFlow),
             tenthsText(tenthsOf(flowAt(small, 11.5)) + 2 * tenthsOf(flowAt(large, 15.0))));
    // A room with its own keeps it when the Report screen's changes.
    w.setProgramSupplyTemperature(14.0);
    QCOMPARE(supplyCell(0)->text(), QStringLiteral("11.5"));
    QCOMPARE(supplyCell(1)->text(), QStringLiteral("14.0"));

    // What is no temperature, or outside the range, is refused and the cell shows the room's again.
    typeIntoCell(w, 0, JobColumn::SupplyAir, QStringLiteral("30"));
    QCOMPARE(prompts.kinds().last(), QStringLiteral("warning"));
    QVERIFY(prompts.lastText().contains(QStringLiteral("from 5.0 to 25.0 °C")));
    typeIntoCell(w, 0, JobColumn::SupplyAir, QStringLiteral("cold"));
    QVERIFY(prompts.lastText().contains(QStringLiteral("not a temperature")));
    QCOMPARE(prompts.kinds().size(), 2);
    QCOMPARE(w.job().rooms.at(0).supplyAirTemperature, std::optional<double>(11.5));
    QCOMPARE(supplyCell(0)->text(), QStringLiteral("11.5"));

    // A temperature with its unit; in American units the cell is in °F.
    typeIntoCell(w, 1, JobColumn::SupplyAir, QStringLiteral("55 °F"));
    QCOMPARE(supplyCell(1)->text(), QStringLiteral("12.8"));
    w.setUnits(UnitSystem::American);
    QCOMPARE(supplyCell(1)->text(), QStringLiteral("55.0"));
    QVERIFY(jobTableHeader(UnitSystem::American).cell(JobColumn::SupplyFlow).find("cu.ft/min") != std::string::npos);
    typeIntoCell(w, 0, JobColumn::SupplyAir, QStringLiteral("50"));
    QCOMPARE(supplyCell(0)->text(), QStringLiteral("50.0"));
    QCOMPARE(*w.job().rooms.at(0).supplyAirTemperature, 10.0);

    // Saved with the job; an emptied cell gives the room the Report screen's again.
    const QString file = dir.filePath(QStringLiteral("job.rcj"));
    prompts.answerFile(file);
    QVERIFY(w.saveAs());
    JobWindow other(prompts, nullptr, UnitSystem::International, {});
    QVERIFY(other.openJob(file));
    QCOMPARE(other.job(), w.job());
    QCOMPARE(cell(other, 0, JobColumn::SupplyFlow), flowAt(small, 10.0));
    typeIntoCell(w, 0, JobColumn::SupplyAir, QString());
    QCOMPARE(w.job().rooms.at(0).supplyAirTemperature, std::nullopt);
    QCOMPARE(supplyCell(0)->text(), QStringLiteral("57.2"));  // 14 °C
    QVERIFY(supplyCell(0)->font().italic());
    QVERIFY(w.isChanged());
    QVERIFY(prompts.allAnswersUsed());
}

// A window that goes while a cell is being edited: the editor commits as
// it loses the focus, after the window's rooms are gone.
void TestJobWindow::goneWithACellBeingEdited()
{
    QTemporaryDir dir;
    const QString a = writeRoom(dir, QStringLiteral("a.rcf"), room(3000));
    ScriptedPrompts prompts;
    auto w = std::make_unique<JobWindow>(prompts, nullptr, UnitSystem::International, JobWindow::Hooks{});
    w->addRooms({a});
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w.get()));
    w->table()->setFocus();
    w->table()->setCurrentCell(0, static_cast<int>(JobColumn::Count));
    QTest::keyClick(w->table(), Qt::Key_F2);
    auto *editor = qobject_cast<QLineEdit *>(QApplication::focusWidget());
    QVERIFY(editor && w->table()->isAncestorOf(editor));
    QTest::keyClicks(editor, QStringLiteral("3"));
    w.reset();
}

// In the program, the rooms without a supply air temperature of their own
// follow the Report screen's box, in a Job window opened before the change
// and after it.
void TestJobWindow::followsTheReportScreensSupplyAir()
{
    RunningProgram running;
    Program &program = *running.program;
    const ProjectRecord record = room(3000);
    const QString a = writeRoom(running.dir, QStringLiteral("a.rcf"), record);
    auto *supply = program.window().findChild<QDoubleSpinBox *>(QStringLiteral("txtSupplyAirTemperature"));
    QVERIFY(supply);
    supply->setValue(16.0);
    JobWindow &w = program.window().jobWindow();
    w.addRooms({a});
    QCOMPARE(cell(w, 0, JobColumn::SupplyAir), QStringLiteral("16.0"));
    QCOMPARE(cell(w, 0, JobColumn::SupplyFlow), flowAt(record, 16.0));
    supply->setValue(12.5);
    QCOMPARE(cell(w, 0, JobColumn::SupplyAir), QStringLiteral("12.5"));
    QCOMPARE(cell(w, 0, JobColumn::SupplyFlow), flowAt(record, 12.5));
}

// Every Alt+letter of the window, as the program builds it (with its
// print commands), reaches one control.
void TestJobWindow::accessKeysAreDistinct()
{
    RunningProgram running;
    const JobWindow &w = running.program->window().jobWindow();
    QStringList texts;
    for (const QLabel *label : w.findChildren<QLabel *>())
        texts << label->text();
    for (const QAbstractButton *button : w.findChildren<QAbstractButton *>())
        texts << button->text();
    QMap<QChar, QString> keys;
    for (const QString &text : texts) {
        const qsizetype amp = text.indexOf(u'&');
        if (amp < 0 || amp + 1 >= text.size())
            continue;
        const QChar key = text.at(amp + 1).toLower();
        QVERIFY2(!keys.contains(key), qPrintable(QStringLiteral("Alt+%1: \"%2\" and \"%3\"").arg(key, keys.value(key), text)));
        keys.insert(key, text);
    }
    QVERIFY(keys.size() >= 10);
}

QTEST_MAIN(TestJobWindow)
#include "tst_jobwindow.moc"
