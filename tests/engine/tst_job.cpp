// The rooms of a job as the program shows them, and the block they make,
// against sums worked out by hand.

#include "common/testbase.h"
#include "engine/job.h"
#include "enginefixture.h"
#include "model/projectfile.h"
#include "units/units.h"

#include <QTemporaryDir>
#include <QTest>

#include <fstream>
#include <vector>

using namespace kelvane;

Q_DECLARE_METATYPE(kelvane::UnitSystem)
Q_DECLARE_METATYPE(kelvane::JobRoomState)
Q_DECLARE_METATYPE(std::vector<kelvane::JobRoomLoad>)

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
    QCOMPARE(row.cells, (std::array<std::string, kJobColumnCount>{"Block total", "2", "20.0", "2000.0", "90.0", "2.0 kW",
                                                                   std::string(kBlockHonesty)}));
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
