// The Report screen's section of what drives the load, in the real
// program: a measure applied from its list sets the input screens'
// controls, gives the record and the total it promised, marks the project
// changed and is undone by Undo; an edit on an input screen brings the
// section up to date once the event loop is free.

#include "common/testbase.h"
#include "app/mainwindow.h"
#include "app/program.h"
#include "common/scriptedprompts.h"
#include "engine/loadsummary.h"
#include "engine/split.h"
#include "units/units.h"
#include "report/driverssection.h"
#include "report/reportdetails.h"
#include "report/reportscreen.h"
#include "screens/controlhandling.h"
#include "runningprogram.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <QtTest>

using namespace kelvane;
using kelvane::test::ScriptedPrompts;

class TestDriversPanel : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init() { kelvane::test::failOnUnexpectedWarnings(); }

    void applyAndUndo_data();
    void applyAndUndo();
    void followsTyping();
};

namespace {

// The real program on a private copy of the supplied files, with a room
// worth analysing: one window of single clear glass in an external wall.
struct Running : test::RunningProgram {
    Running()
    {
        choose(QStringLiteral("cboFenName(1)"), QStringLiteral("Sgl clear, Wd/Vnl"));
        choose(QStringLiteral("cboIntPos(3)"), QStringLiteral("External (medium)"));
        choose(QStringLiteral("cboInstPlace(1)"), QStringLiteral("Wall 3"));
        type(QStringLiteral("txtApertHeight(1)"), QStringLiteral("1500 mm"));
        type(QStringLiteral("txtApertWidth(1)"), QStringLiteral("2000 mm"));
        type(QStringLiteral("txtRoomTemp"), QStringLiteral("24 °C"));
        program->session().markUnchanged();
        report().recalculate();
        section().analyseNow();
    }

    template <typename T>
    T *control(const QString &name)
    {
        T *w = program->window().findChild<T *>(name);
        if (!w)
            qFatal("no control %s", qPrintable(name));
        return w;
    }
    void choose(const QString &list, const QString &entry)
    {
        auto *box = control<QComboBox>(list);
        // Place names carry the wall's orientation: "Wall 3 (North)".
        QVERIFY(setControlPosition(box, box->findText(entry, Qt::MatchStartsWith)));
    }
    void type(const QString &box, const QString &text) { setControlText(control<QLineEdit>(box), text); }

    ReportScreen &report() { return *program->window().findChild<ReportScreen *>(); }
    DriversSection &section() { return report().drivers(); }

    // The measure that sets `control`.
    int row(const std::string &control)
    {
        const auto &measures = section().analysis().measures;
        for (std::size_t i = 0; i < measures.size(); ++i)
            if (measures[i].settings.front().control == control)
                return static_cast<int>(i);
        return -1;
    }
};

} // namespace

void TestDriversPanel::applyAndUndo_data()
{
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("label");
    QTest::newRow("named glazing") << "cboFenName(1)" << "Aperture 1: ";
    QTest::newRow("set point") << "txtRoomTemp" << "Set point 25 °C";
    QTest::newRow("exterior shading") << "cboExtShade(1)" << "Aperture 1: exterior ";
}

void TestDriversPanel::applyAndUndo()
{
    QFETCH(QString, control);
    QFETCH(QString, label);
    Running p;
    Session &session = p.program->session();
    const ProjectRecord before = session.record;
    const int row = p.row(control.toStdString());
    QVERIFY2(row >= 0, qPrintable(control));
    const Measure promised = p.section().analysis().measures[static_cast<std::size_t>(row)];
    QVERIFY(QString::fromStdString(promised.label).startsWith(label));

    // The record as the measure says, made here by hand.
    ProjectRecord expected = before;
    const ControlSetting &s = promised.settings.front();
    if (control == u"cboFenName(1)")
        expected.FenName[1].assign(s.text);
    else if (control == u"txtRoomTemp")
        expected.RoomTemp = 25;
    else
        expected.ExtShade[1] = static_cast<int16_t>(s.value);

    auto *list = p.control<QTreeWidget>(QStringLiteral("lstMeasures"));
    // The list shows the saving and its sensible part as the report writes figures.
    const auto shown = [&](double watts) {
        return QString::fromStdString(formatFixed(toShown(watts, Quantity::ReportHeat, session.units), 1));
    };
    QCOMPARE(list->topLevelItem(row)->text(1), shown(promised.saving));
    QCOMPARE(list->topLevelItem(row)->text(3), shown(promised.sensibleSaving));
    QCOMPARE(list->headerItem()->text(3), QStringLiteral("Sensible (W)"));
    list->setCurrentItem(list->topLevelItem(row));
    auto *apply = p.control<QPushButton>(QStringLiteral("cmdApplyMeasure"));
    QVERIFY(apply->isEnabled());
    apply->click();

    QCOMPARE(session.record, expected);
    QVERIFY(session.docChanged);
    LoadDetails details;
    const LoadSummary summary = Recalculate(session.record, session.caches, session.units, ".", &details);
    QCOMPARE(details.summary.totalLoad, promised.total);
    QCOMPARE(loadSplit(details).sensible, promised.sensible);
    // The Report screen shows the new total, and the section analyses it.
    QCOMPARE(p.report().boundTexts().value(QStringLiteral("rload total")), QString::fromStdString(summary.totalLoad.figure));
    QCOMPARE(p.section().analysis().total, promised.total);

    p.control<QPushButton>(QStringLiteral("cmdUndoMeasure"))->click();
    QCOMPARE(session.record, before);
    QVERIFY(!session.docChanged);
    QVERIFY(!p.control<QPushButton>(QStringLiteral("cmdUndoMeasure"))->isEnabled());
}

void TestDriversPanel::followsTyping()
{
    Running p;
    MainWindow &window = p.program->window();
    window.resize(1400, 1000);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    p.report().details().setOpen(true);
    QTRY_VERIFY_WITH_TIMEOUT(p.section().isVisible(), 10000);

    auto *box = p.control<QLineEdit>(QStringLiteral("txtRoomTemp"));
    box->setFocus();
    box->selectAll();
    QTest::keyClicks(box, QStringLiteral("26"));
    QCOMPARE(p.program->session().record.RoomTemp, 26);
    const Session &session = p.program->session();
    LoadDetails details;
    Recalculate(session.record, session.caches, session.units, ".", &details);
    QTRY_COMPARE_WITH_TIMEOUT(p.section().analysis().total, details.summary.totalLoad, 10000);
    QVERIFY(!p.section().chart().isEmpty());
    // The chart in words gives each change with its sensible part.
    const auto &top = p.section().analysis().sensitivity.front();
    const QString description = p.control<QWidget>(QStringLiteral("picDriversChart"))->accessibleDescription();
    const auto &step = top.up ? top.up : top.down;
    QVERIFY2(description.contains(QStringLiteral("%1 W (sensible %2)")
                                      .arg(QString::fromStdString(signedFigure(step->change, session.units)),
                                           QString::fromStdString(signedFigure(step->sensibleChange, session.units)))),
             qPrintable(description));

    // A picture to look at when KELVANE_SHOT_OUT names a folder.
    const QString out = qEnvironmentVariable("KELVANE_SHOT_OUT");
    if (!out.isEmpty()) {
        QTest::qWait(200);
        window.grab().save(out + QStringLiteral("/drivers-window.png"));
        p.report().grab().save(out + QStringLiteral("/drivers-report.png"));
    }
}

QTEST_MAIN(TestDriversPanel)
#include "tst_driverspanel.moc"
