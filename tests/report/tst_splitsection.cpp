// The Report panel's sensible and latent section: the supply air
// temperature it keeps in the settings and the figures it shows, and the
// chart's latent parts.

#include "common/testbase.h"
#include "app/tempsettings.h"
#include "engine/loadsummary.h"
#include "engine/workedtext.h"
#include "report/document/loadchart.h"
#include "report/reportdetails.h"
#include "report/splitsection.h"
#include "units/units.h"
#include "busyproject.h"

#include <QDoubleSpinBox>
#include <QSignalSpy>
#include <QTest>

using namespace kelvane;

class TestSplitSection : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init() { kelvane::test::failOnUnexpectedWarnings(); }

    void supplyTemperatureKeptInTheSettings();
    void unitSwitchKeepsTheTemperature();
    void chartShowsTheLatentParts_data();
    void chartShowsTheLatentParts();
};

namespace {

struct Busy {
    LoadSummary summary;
    LoadDetails details;
};

Busy busy(UnitSystem units)
{
    const auto b = test::busyProject();
    Busy out;
    out.summary = Recalculate(b.record, b.caches, units, ".", &out.details);
    return out;
}

QString readSupply()
{
    const auto v = ReadSetting(QString::fromLatin1(kReportSection), QString::fromLatin1(kSupplyAirTemperatureKey));
    return v ? v.value() : QStringLiteral("<error>");
}

} // namespace

void TestSplitSection::supplyTemperatureKeptInTheSettings()
{
    test::TempSettings settings;
    QVERIFY(WriteSetting(QString::fromLatin1(kReportSection), QString::fromLatin1(kSupplyAirTemperatureKey),
                         QStringLiteral("12")).ok());
    ReportDetails panel;
    SplitSection &section = panel.split();
    QCOMPARE(section.supplyTemperature(), 12.0);
    const Busy b = busy(UnitSystem::International);
    panel.showCalculation(b.summary, b.details, UnitSystem::International, ".");
    QCOMPARE(section.figuresText(),
             QString::fromStdString([&] {
                 const LoadSplit s = loadSplit(b.details, 12.0);
                 std::string text;
                 for (const std::string &l : splitSummaryLines(s, UnitSystem::International))
                     text += (text.empty() ? "" : "\n") + l;
                 return text;
             }()));
    QVERIFY(section.figuresText().contains(QStringLiteral("Supply airflow: ")));

    // Typing a new temperature: one change, the figures follow, the
    // settings keep it; the project is not touched.
    auto *box = section.findChild<QDoubleSpinBox *>(QStringLiteral("txtSupplyAirTemperature"));
    QVERIFY(box);
    QSignalSpy changed(&section, &SplitSection::supplyTemperatureChanged);
    const double flowBefore = *section.split().supplyFlow;
    box->setValue(15.5);
    QCOMPARE(changed.count(), 1);
    QCOMPARE(section.supplyTemperature(), 15.5);
    QVERIFY(*section.split().supplyFlow > flowBefore);  // warmer supply air: more of it
    QCOMPARE(readSupply(), QStringLiteral("15.5"));

    // A programmatic set runs the same handling, also when nothing changes.
    section.setSupplyTemperature(15.5);
    QCOMPARE(changed.count(), 2);
    // Out of range: the nearer end.
    section.setSupplyTemperature(40.0);
    QCOMPARE(section.supplyTemperature(), kHighestSupplyTemperature);
    QCOMPARE(readSupply(), QStringLiteral("25"));
}

void TestSplitSection::unitSwitchKeepsTheTemperature()
{
    test::TempSettings settings;
    ReportDetails panel;
    SplitSection &section = panel.split();
    QCOMPARE(section.supplyTemperature(), kDefaultSupplyTemperature);
    auto *box = section.findChild<QDoubleSpinBox *>(QStringLiteral("txtSupplyAirTemperature"));
    const Busy si = busy(UnitSystem::International);
    const Busy us = busy(UnitSystem::American);
    panel.showCalculation(us.summary, us.details, UnitSystem::American, ".");
    QCOMPARE(box->suffix(), QStringLiteral(" °F"));
    QCOMPARE(box->value(), 55.4);
    QVERIFY(section.figuresText().contains(QStringLiteral("cu.ft/min")));
    panel.showCalculation(si.summary, si.details, UnitSystem::International, ".");
    QCOMPARE(section.supplyTemperature(), 13.0);  // not 55.4 °F read back
    QCOMPARE(readSupply(), QString());             // a look changes no setting

    // 55 °F typed in American units is kept as such.
    panel.showCalculation(us.summary, us.details, UnitSystem::American, ".");
    box->setValue(55.0);
    QCOMPARE(section.supplyTemperature(), (55.0 - 32.0) / 1.8);
    panel.showCalculation(si.summary, si.details, UnitSystem::International, ".");
    panel.showCalculation(us.summary, us.details, UnitSystem::American, ".");
    QCOMPARE(box->value(), 55.0);
    QCOMPARE(section.supplyTemperature(), (55.0 - 32.0) / 1.8);
}

void TestSplitSection::chartShowsTheLatentParts_data()
{
    QTest::addColumn<int>("rows");
    QTest::newRow("load") << int(ChartRows::Load);
    QTest::newRow("gains") << int(ChartRows::Gains);
}

void TestSplitSection::chartShowsTheLatentParts()
{
    QFETCH(int, rows);
    const auto kind = static_cast<ChartRows>(rows);
    for (UnitSystem units : {UnitSystem::International, UnitSystem::American}) {
        const Busy b = busy(units);
        const LoadSplit split = loadSplit(b.details);
        LoadChart chart = loadChart(b.summary, units, kind);
        const LoadChart plain = chart;
        addLatentParts(chart, split, units);
        QCOMPARE(chart.bars.size(), plain.bars.size());
        int latent = 0;
        for (const ChartBar &bar : chart.bars) {
            QVERIFY(bar.latent);
            const auto row = static_cast<std::size_t>(bar.row);
            const double watts = kind == ChartRows::Load ? split.load[row].latent : split.gains[row].latent;
            QCOMPARE(*bar.latent, toShown(watts, Quantity::ReportHeat, units));
            // The bar is the row's own: its caption is the table's.
            latent += *bar.latent != 0.0;
        }
        QVERIFY(latent >= 2);  // the air rows, people or the lump, safety
        QVERIFY(chart.title.startsWith(plain.title));
    }
}

QTEST_MAIN(TestSplitSection)
#include "tst_splitsection.moc"
