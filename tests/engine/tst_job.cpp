// The rooms of a job as the program shows them, and the block they make,
// against sums worked out by hand.

#include "common/testbase.h"
#include "engine/job.h"
#include "engine/split.h"
#include "enginefixture.h"
#include "model/projectfile.h"
#include "units/units.h"

#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <fstream>
#include <vector>

using namespace kelvane;

Q_DECLARE_METATYPE(kelvane::UnitSystem)
Q_DECLARE_METATYPE(kelvane::JobRoomState)
Q_DECLARE_METATYPE(std::vector<kelvane::JobRoomLoad>)
using Texts = std::vector<std::string>;
Q_DECLARE_METATYPE(Texts)

namespace {

// A catalog that knows one insulation product and nothing else.
class OneProductCatalog : public ReferenceCatalog {
public:
    std::optional<IsolItem> insulation(std::string_view name) const override
    {
        if (name == "Board")
            return IsolItem{"Board", 50, 0.04};
        return std::nullopt;
    }
    std::optional<FenItem> fenestration(std::string_view) const override { return std::nullopt; }
    std::optional<CityItem> city(std::string_view) const override { return std::nullopt; }
};

JobRoomLoad counted(double watts, int count, double area = 0.0)
{
    return {JobRoomState::Counted, count, watts, area};
}

} // namespace

class TestJob : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init() { kelvane::test::failOnUnexpectedWarnings(); }

    void block_data();
    void block();
    void blockLinesSayWhatTheSumIs();
    void blockSplit_data();
    void blockSplit();
    void supplyTemperatureOfARoom();
    void roomStates_data();
    void roomStates();
};

void TestJob::block_data()
{
    QTest::addColumn<std::vector<JobRoomLoad>>("rooms");
    QTest::addColumn<int>("diversity");
    QTest::addColumn<UnitSystem>("units");
    QTest::addColumn<double>("sumOfPeaks");
    QTest::addColumn<double>("blockLoad");
    QTest::addColumn<int>("roomsCounted");
    QTest::addColumn<int>("leftOut");
    QTest::addColumn<double>("floorArea");

    // 1 × 1200.04 shows 1200.0; 6 × 850.05 shows 850.1 each: 1200.0 + 5100.6.
    QTest::newRow("counts times shown figures")
        << std::vector{counted(1200.04, 1, 20), counted(850.05, 6, 15)} << 100 << UnitSystem::International
        << 6300.6 << 6300.6 << 7 << 0 << 110.0;
    // 6300.6 × 0.85 = 5355.51, shown 5355.5.
    QTest::newRow("diversity scales the sum")
        << std::vector{counted(1200.04, 1, 20), counted(850.05, 6, 15)} << 85 << UnitSystem::International
        << 6300.6 << 5355.5 << 7 << 0 << 110.0;
    // 293 W is 1000.0 BTU/h; 2 × 1000.0 + 3 × 500.0.
    QTest::newRow("american units")
        << std::vector{counted(293.0, 2), counted(146.5, 3)} << 100 << UnitSystem::American << 3500.0 << 3500.0 << 5
        << 0 << 0.0;
    QTest::newRow("missing and unreadable rooms left out, not zero")
        << std::vector{counted(1000.0, 2, 10), JobRoomLoad{JobRoomState::Missing, 3, 0, 0},
                       JobRoomLoad{JobRoomState::Unreadable, 1, 0, 0}}
        << 100 << UnitSystem::International << 2000.0 << 2000.0 << 2 << 2 << 20.0;
    QTest::newRow("a room with missing names still counts")
        << std::vector{JobRoomLoad{JobRoomState::NamesMissing, 2, 400.0, 5}} << 100 << UnitSystem::International
        << 800.0 << 800.0 << 2 << 0 << 10.0;
    QTest::newRow("no rooms") << std::vector<JobRoomLoad>{} << 100 << UnitSystem::International << 0.0 << 0.0 << 0
                              << 0 << 0.0;
}

void TestJob::block()
{
    QFETCH(std::vector<JobRoomLoad>, rooms);
    QFETCH(int, diversity);
    QFETCH(UnitSystem, units);
    const BlockFigures b = blockFigures(rooms, diversity, units);
    QTEST(b.sumOfPeaks, "sumOfPeaks");
    QTEST(b.blockLoad, "blockLoad");
    QTEST(b.units, "roomsCounted");
    QTEST(b.leftOut, "leftOut");
    QTEST(b.floorArea, "floorArea");
    QCOMPARE(b.rows, static_cast<int>(rooms.size()));
    // The size is that of the block load, in W.
    QCOMPARE(formatFixed(toShown(b.size.watts, Quantity::ReportHeat, units), 1), formatFixed(b.blockLoad, 1));
}

void TestJob::blockLinesSayWhatTheSumIs()
{
    const std::vector rooms{counted(1000.0, 2, 10), JobRoomLoad{JobRoomState::Missing, 1, 0, 0}};
    const std::vector<std::string> lines = blockLines(blockFigures(rooms, 90, UnitSystem::International),
                                                      UnitSystem::International, ",");
    QCOMPARE(lines.at(0), std::string("Block total: 2000,0 W for 2 rooms (sum of room peaks; the plant peak may be lower)"));
    QCOMPARE(lines.at(1), std::string("Diversity factor: 90 %"));
    QCOMPARE(lines.at(2), std::string("Block load: 1800,0 W"));
    QCOMPARE(lines.back(), std::string("Left out: 1 room that could not be read or shown"));

    const JobTableRow row = blockTableRow(blockFigures(rooms, 90, UnitSystem::International), UnitSystem::International);
    // No split given: 0 sensible, 0 latent, no airflow.
    QCOMPARE(row.cells, (std::array<std::string, kJobColumnCount>{"Block total", "2", "20.0", "2000.0", "0.0", "0.0",
                                                                   "0.00", "", "0.0", "90.0", "2.0 kW",
                                                                   std::string(kBlockHonesty)}));

    // The nominal unit as the size lines write it: thousands grouped, the
    // series' largest named the same way.
    const auto nominal = [](double watts, UnitSystem units) {
        return blockTableRow(blockFigures(std::vector{counted(watts, 1)}, 100, units), units, ",")
            .cell(JobColumn::NominalUnit);
    };
    QCOMPARE(nominal(5000.0, UnitSystem::American), std::string("18.000 BTU/h"));
    QCOMPARE(nominal(90000.0, UnitSystem::American), std::string("above 60.000 BTU/h"));
    QCOMPARE(nominal(90000.0, UnitSystem::International), std::string("above 16,0 kW"));
}

void TestJob::blockSplit_data()
{
    QTest::addColumn<std::vector<JobRoomLoad>>("rooms");
    QTest::addColumn<int>("diversity");
    QTest::addColumn<UnitSystem>("units");
    QTest::addColumn<Texts>("cells");  // sensible, latent, SHR, airflow of the block row
    QTest::addColumn<Texts>("lines");  // the block's split lines

    // Office 1200.04 W = 1000.04 sensible + 200.0 latent, 300.04 m³/h;
    // 6 bedrooms of 850.05 W = 700.06 + 149.99, 210.06 m³/h. As shown:
    // sensible 1000.0 + 6 × 700.1 = 5200.6, latent 200.0 + 6 × 150.0 =
    // 1100.0, total 1200.0 + 6 × 850.1 = 6300.6, SHR 5200.6 / 6300.6 =
    // 0.8254, airflow 300.0 + 6 × 210.1 = 1560.6.
    const std::vector office{JobRoomLoad{JobRoomState::Counted, 1, 1200.04, 20, 1000.04, 200.0, 300.04},
                             JobRoomLoad{JobRoomState::Counted, 6, 850.05, 15, 700.06, 149.99, 210.06}};
    QTest::newRow("sums of the shown rows") << office << 100 << UnitSystem::International
                                            << Texts{"5200.6", "1100.0", "0.83", "1560.6"}
                                            << Texts{"Of the block load: sensible 5200.6 W, latent 1100.0 W, "
                                                           "sensible heat ratio 0.83",
                                                           "Supply airflow: 1560.6 m³/h, each room's at its peak"};
    // At 85 %: block load 6300.6 × 0.85 = 5355.51 → 5355.5; sensible
    // 5200.6 × 0.85 = 4420.51 → 4420.5; latent the rest, 935.0; airflow
    // 1560.6 × 0.85 = 1326.51 → 1326.5. The row keeps the sums.
    QTest::newRow("diversity scales the block load's split") << office << 85 << UnitSystem::International
        << Texts{"5200.6", "1100.0", "0.83", "1560.6"}
        << Texts{"Of the block load: sensible 4420.5 W, latent 935.0 W, sensible heat ratio 0.83",
                       "Supply airflow: 1560.6 m³/h, each room's at its peak; 1326.5 m³/h at the diversity factor "
                       "(a variable-volume fan)"};
    // 293 W = 1000.0 BTU/h: 2 × (1000.0 + (−) …); 849.50539776 m³/h is
    // exactly 500 cu.ft/min. A room whose supply air is not colder than
    // the room has no airflow and is named; a missing room adds nothing.
    QTest::newRow("american units, negative latent, no airflow")
        << std::vector{JobRoomLoad{JobRoomState::Counted, 2, 293.0, 10, 351.6, -58.6, 849.50539776},
                       JobRoomLoad{JobRoomState::Counted, 1, 146.5, 10, 146.5, 0.0, std::nullopt},
                       JobRoomLoad{JobRoomState::Missing, 4, 0, 0, 0, 0, 0}}
        << 100 << UnitSystem::American << Texts{"2900.0", "-400.0", "1.16", "1000.0"}
        << Texts{"Of the block load: sensible 2900.0 BTU/h, latent -400.0 BTU/h, sensible heat ratio 1.16",
                       "Supply airflow: 1000.0 cu.ft/min, each room's at its peak",
                       "Without a supply airflow: 1 room whose supply air is not colder than the room"};
    QTest::newRow("no rooms") << std::vector<JobRoomLoad>{} << 100 << UnitSystem::International
                              << Texts{"0.0", "0.0", "none", "0.0"}
                              << Texts{"Of the block load: sensible 0.0 W, latent 0.0 W, sensible heat ratio none",
                                             "Supply airflow: 0.0 m³/h, each room's at its peak"};
}

void TestJob::blockSplit()
{
    QFETCH(std::vector<JobRoomLoad>, rooms);
    QFETCH(int, diversity);
    QFETCH(UnitSystem, units);
    QFETCH(Texts, cells);
    QFETCH(Texts, lines);
    const BlockFigures block = blockFigures(rooms, diversity, units);
    const JobTableRow row = blockTableRow(block, units);
    QCOMPARE((Texts{row.cell(JobColumn::Sensible), row.cell(JobColumn::Latent), row.cell(JobColumn::SensibleHeatRatio),
                    row.cell(JobColumn::SupplyFlow)}),
             cells);
    // The block load's sensible and latent parts add up to it exactly.
    QCOMPARE(formatFixed(block.blockSensible + block.blockLatent, 1), formatFixed(block.blockLoad, 1));
    const Texts all = blockLines(block, units);
    for (const std::string &line : lines)
        QVERIFY2(std::find(all.begin(), all.end(), line) != all.end(), line.c_str());
    const auto withoutAirflow = [](const Texts &texts) {
        return std::count_if(texts.begin(), texts.end(),
                             [](const std::string &t) { return t.starts_with("Without a supply airflow"); });
    };
    QCOMPARE(withoutAirflow(all), withoutAirflow(lines));
}

// A room's own supply air temperature, else the program's; kept within
// the range; the room's row shows the split at that temperature.
void TestJob::supplyTemperatureOfARoom()
{
    QCOMPARE(jobRoomSupplyTemperature(11.5, 13.0), 11.5);
    QCOMPARE(jobRoomSupplyTemperature(std::nullopt, 14.0), 14.0);
    QCOMPARE(jobRoomSupplyTemperature(30.0, 13.0), kHighestSupplyTemperature);
    QCOMPARE(jobRoomSupplyTemperature(-10.0, 13.0), kLowestSupplyTemperature);

    const test::Room fixture;
    Session session;
    session.record = fixture.record;
    session.caches = fixture.caches;
    const OneProductCatalog catalog;
    const JobRoomResult room = evaluateJobRoom(session, catalog, 16.0);
    LoadDetails details;
    Recalculate(session.record, session.caches, UnitSystem::International, ".", &details);
    const LoadSplit split = loadSplit(details, 16.0);
    QVERIFY(split.supplyFlow);
    const JobTableRow row = jobTableRow("Office", 1, room, UnitSystem::International);
    QCOMPARE(row.cell(JobColumn::Sensible), formatFixed(split.sensible, 1));
    QCOMPARE(row.cell(JobColumn::Latent), formatFixed(split.latent, 1));
    QCOMPARE(row.cell(JobColumn::SensibleHeatRatio), formatFixed(*split.sensibleHeatRatio, 2));
    QCOMPARE(row.cell(JobColumn::SupplyAir), std::string("16.0"));
    QCOMPARE(row.cell(JobColumn::SupplyFlow), formatFixed(*split.supplyFlow, 1));
    const JobTableRow us = jobTableRow("Office", 1, evaluateJobRoom(session, catalog, 16.0), UnitSystem::American);
    QCOMPARE(us.cell(JobColumn::SupplyAir), std::string("60.8"));
    QCOMPARE(us.cell(JobColumn::SupplyFlow), formatFixed(split.supplyCubicFeetPerMinute, 1));
    // A room that is not counted shows no split.
    JobRoomResult missing;
    QCOMPARE(jobTableRow("Gone", 1, missing, UnitSystem::International).cell(JobColumn::Sensible), std::string());
}

void TestJob::roomStates_data()
{
    QTest::addColumn<QByteArray>("bytes");  // empty: no file at all
    QTest::addColumn<JobRoomState>("state");
    QTest::addColumn<QString>("message");

    const ProjectRecord plain = test::Room().record;
    ProjectRecord named = plain;
    named.IsolName[1].assign("Foam");
    ProjectRecord known = plain;
    known.IsolName[1].assign("Board");
    ProjectRecord badList = plain;
    badList.RoomLayout = 7;

    const auto bytes = [](const ProjectRecord &r) { return QByteArray::fromStdString(encodeProject(r)); };
    QTest::newRow("counted") << bytes(known) << JobRoomState::Counted << QString();
    QTest::newRow("missing file") << QByteArray() << JobRoomState::Missing << QStringLiteral("does not exist");
    QTest::newRow("too short") << QByteArray("abc") << JobRoomState::Unreadable << QStringLiteral("3 bytes");
    QTest::newRow("cannot be shown") << bytes(badList) << JobRoomState::Unshowable << QString();
    QTest::newRow("names missing") << bytes(named) << JobRoomState::NamesMissing << QStringLiteral("Foam");
}

void TestJob::roomStates()
{
    QFETCH(QByteArray, bytes);
    QFETCH(JobRoomState, state);
    QFETCH(QString, message);
    QTemporaryDir dir;
    const std::string path = (dir.path() + QStringLiteral("/room.rcf")).toStdString();
    if (!bytes.isEmpty())
        std::ofstream(path, std::ios::binary).write(bytes.constData(), bytes.size());

    const OneProductCatalog catalog;
    const JobRoomResult room = evaluateJobRoom(path, UnitSystem::International, catalog);
    QCOMPARE(room.state, state);
    QVERIFY2(QString::fromStdString(room.message).contains(message), room.message.c_str());
    QCOMPARE(room.message.empty(), state == JobRoomState::Counted);
    const JobTableRow row = jobTableRow("Office", 3, room, UnitSystem::International);
    QCOMPARE(row.cell(JobColumn::Notes), std::string(jobRoomStateText(state)));
    if (!countsInBlock(state))
        QCOMPARE(row.cell(JobColumn::TotalLoad), std::string("not counted"));
    if (countsInBlock(state)) {
        // The figures are the Report screen's for the refilled session.
        const LoadSummary shown = Recalculate(room.session.record, room.session.caches, UnitSystem::International);
        QCOMPARE(room.summary.totalLoad.figure, shown.totalLoad.figure);
        QCOMPARE(reportFigure(room.size.watts, UnitSystem::International), shown.totalLoad.figure);
        QVERIFY(room.size.watts > 0.0);
        QCOMPARE(row.cell(JobColumn::TotalLoad), shown.totalLoad.figure);
        QCOMPARE(row.cell(JobColumn::FloorArea), std::string("4.0"));
    }
}

QTEST_GUILESS_MAIN(TestJob)
#include "tst_job.moc"
