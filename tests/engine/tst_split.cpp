// Sensible and latent parts of every row, worked out by hand from the
// psychrometric formulas and the occupant table, and the rule that the
// parts of each row add up to its figure in both unit systems.

#include "common/testbase.h"
#include "engine/loadsummary.h"
#include "engine/sizing.h"
#include "engine/split.h"
#include "engine/workedtext.h"
#include "units/units.h"
#include "busyproject.h"
#include "enginefixture.h"

#include <QTest>

#include <algorithm>
#include <cmath>

using namespace kelvane;
using kelvane::test::Change;
using kelvane::test::Room;

// Registering these types with Qt's meta-type system lets QTest data columns hold them; without
// it, addColumn and QFETCH on them do not compile.
Q_DECLARE_METATYPE(kelvane::UnitSystem)
Q_DECLARE_METATYPE(kelvane::WorkedTable)
Q_DECLARE_METATYPE(kelvane::SplitNoteKind)

class TestSplit : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // QTest runs init before every test function, so the warning guard is in force for each data
    // row of every test below.
    void init() { kelvane::test::failOnUnexpectedWarnings(); }

    // Each _data slot fills a table of named rows, and QTest runs the slot of the same name once
    // per row, fetching the columns with QFETCH.
    void handWorked_data();
    void handWorked();
    void partsAddUpToEveryRow_data();
    void partsAddUpToEveryRow();
    void roomFigures();
    void notes_data();
    void notes();
    void textsShowTheParts();
};

namespace {

// Gains rows and load rows as workedtext.h numbers them.
constexpr int kVentilation = 15, kLump = 16, kInfiltration = 17, kPeople = 18, kSafety = 6;

// Holds the three results of one computation, so a test compares the report figures, the working
// behind them and the split, all from the same run.
struct Computed {
    LoadSummary summary;
    LoadDetails details;
    LoadSplit split;
};

// Recalculate fills the details through the out pointer before loadSplit reads them, so the order
// of the two calls matters. The supply temperature defaults to 13 °C, and the separator defaults
// to a point so that std::stod can read the numbers back.
Computed compute(const Room &room, UnitSystem units = UnitSystem::International, double supply = 13.0,
                 std::string_view sep = ".")
{
    Computed c;
    c.summary = Recalculate(room.record, room.caches, units, sep, &c.details);
    c.split = loadSplit(c.details, supply);
    return c;
}

// The enclosures of the fixture room, W: four walls at 200 W each by
// temperature, sun on the east (139.5), south (100.35) and west (167.4)
// walls, the ceiling 200 + 4 × 5 × 640 × 0.75 × 0.04 × 0.5 = 192 W; the
// floor borders the room's own temperature.
constexpr double kFixtureEnclosures = 4 * 200.0 + 139.5 + 100.35 + 167.4 + 200.0 + 192.0;

// Natural ventilation of the fixture room at one air change: 8 m³/h of air
// of 35 °C and 50 % into a room of 25 °C and 50 %. By hand: ρ = 1.177485,
// d outdoor = 0.0179430, d room = 0.0099969 kg/kg;
// sensible = 8 × 1.177485 × 4.1868 × (0.24 + 0.47 × 0.0179430) × 10 / 3.6 = 27.2166 W,
// latent = 8 × 1.177485 × (0.0179430 − 0.0099969) × 4.1868 × (595 + 0.47 × 25) / 3.6 = 52.8188 W.
constexpr double kVentSensible = 27.21665, kVentLatent = 52.81881;

// At one change an hour the fixture room takes 8 m³/h of outdoor air, the flow the hand-worked
// ventilation figures assume.
void oneAirChange(Room &room) { room.record.VentRate = 1; }

} // namespace

// Every row names a table, a row index and the expected parts in watts. The people rows leave
// change null and carry activity, count and temperature; every other row fills those three columns
// with zeros.
void TestSplit::handWorked_data()
{
    QTest::addColumn<Change>("change");
    QTest::addColumn<WorkedTable>("table");
    QTest::addColumn<int>("row");
    QTest::addColumn<double>("sensible");
    QTest::addColumn<double>("latent");
    // People rows only (change is null): activity, count, set point.
    QTest::addColumn<int>("activity");
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("temperature");

    const auto gains = WorkedTable::Gains;
    // The fixture at one air change gives exactly the sensible and latent parts worked out by hand
    // above.
    QTest::newRow("ventilation, 35/50 into 25/50") << Change(oneAirChange) << gains << kVentilation << kVentSensible
                                                   << kVentLatent << 0 << 0 << 0;
    // 16 m³/h of 43 °C, 10 % air into 24 °C, 50 %: ρ = 1.181437,
    // d outdoor = 0.0054010, d room = 0.0094093.
    QTest::newRow("ventilation, dry desert air: latent below zero")
        << Change([](Room &r) {
               // Outdoor air at 43 °C and 10 % holds less water than the room at 24 °C, so the
               // latent part stays negative and is not clamped. By hand: 16 × 1.181437 ×
               // (0.0054010 − 0.0094093) × 4.1868 × (595 + 0.47 × 24) / 3.6 ≈ −53.44 W.
               r.caches.CityData = {33, 43, 10};
               // VentRate 2 doubles the flow to the 16 m³/h used in the hand working above.
               r.record.RoomTemp = 24;
               r.record.VentRate = 2;
           })
        << gains << kVentilation << 101.34448 << -53.44415 << 0 << 0 << 0;
    QTest::newRow("ventilation clamped at zero: cold, dry outdoor air")
        << Change([](Room &r) {
               // Outdoor air at 15 °C and 30 % is cooler and drier than the 25 °C room. Its
               // enthalpy difference is below zero, so the ventilation row gives nothing and both
               // of its parts are zero.
               r.caches.CityData = {45, 15, 30};
               r.record.VentRate = 3;
           })
        << gains << kVentilation << 0.0 << 0.0 << 0 << 0 << 0;
    // n = 0.524790 /h: the same air as the ventilation, 4.19832 m³/h.
    QTest::newRow("infiltration, high leakage") << Change([](Room &r) { r.record.Cracks = 1; }) << gains
                                                << kInfiltration << 14.28302 << 27.71878 << 0 << 0 << 0;
    // 2 × 20 m³/h by the minimum rate per person decides: five times the flow.
    QTest::newRow("ventilation by the minimum rate per person")
        << Change([](Room &r) {
               // One change gives 8 m³/h, while 2 people at 20 m³/h each give 40 m³/h. The minimum
               // rate per person wins, and 40 / 8 = 5 times the fixture's parts.
               r.record.VentRate = 1;
               r.record.SanNorm = 1;
               r.record.People = 2;
               r.record.SanNormRate = 20;
               r.record.Activity = 3;  // outside the list: no heat from the people themselves
           })
        << gains << kVentilation << 5 * kVentSensible << 5 * kVentLatent << 0 << 0 << 0;

    // People: the program's heat per person × the table's sensible fraction
    // (75 of 130 W at Moderate, 70 of 105 at Low, 90 of 250 at High; × 0.8
    // from 26 °C on).
    struct People {
        // Names the people row, gives its inputs and gives the two parts expected from the
        // occupant table.
        const char *name;
        int activity, count, temperature;
        double sensible, latent;
    };
    // The first factor is the program's heat for the whole group, and the fraction comes from the
    // table column for the set point. At 26 °C and above, sensible is 0.8 of the column value and
    // latent is the rest: moderate 75 × 0.8 = 60 of 130 with 70 latent, low 56 of 105, high 72 of
    // 250.
    static const People kOccupants[] = {
        {"people, moderate, 20 C", 1, 2, 20, 272 * 75.0 / 130, 272 * 55.0 / 130},
        {"people, moderate, 25 C: last degree of the 24 C column", 1, 2, 25, 264 * 75.0 / 130, 264 * 55.0 / 130},
        {"people, moderate, 26 C: first of the 27 C column", 1, 2, 26, 264 * 60.0 / 130, 264 * 70.0 / 130},
        {"people, low, 21 C", 0, 3, 21, 3 * 104 * 70.0 / 105, 3 * 104 * 35.0 / 105},
        {"people, low, 29 C", 0, 1, 29, 101 * 56.0 / 105, 101 * 49.0 / 105},
        {"people, high, 20 C", 2, 1, 20, 255 * 90.0 / 250, 255 * 160.0 / 250},
        {"people, high, 28 C", 2, 4, 28, 4 * 248 * 72.0 / 250, 4 * 248 * 178.0 / 250},
    };
    // A null change sends handWorked down the branch that sets activity, count and temperature
    // from the columns.
    for (const People &p : kOccupants) {
        QTest::newRow(p.name) << Change(nullptr) << gains << kPeople << p.sensible << p.latent << p.activity
                              << p.count << p.temperature;
    }

    // The lump, 10 % of enclosures + ventilation: split as they are.
    const double base = kFixtureEnclosures + kVentSensible;
    // MiscDet 0 chooses the lump, which here is 10 % of enclosures plus ventilation. It takes
    // sensible and latent in the same proportion as that base, so its latent part is a tenth of
    // the ventilation's.
    QTest::newRow("lump, a share of walls and ventilation")
        << Change([](Room &r) {
               r.record.VentRate = 1;
               r.record.MiscDet = 0;
               r.record.MiscGains = 10;
           })
        << gains << kLump << 0.1 * base << 0.1 * kVentLatent << 0 << 0 << 0;
    // The safety row lies in the load table. At 10 % of a total gain made only of enclosures and
    // ventilation, its parts are a tenth of each.
    QTest::newRow("safety margin, split as the total gain")
        << Change([](Room &r) {
               r.record.VentRate = 1;
               r.record.Safety = 10;
           })
        << WorkedTable::Load << kSafety << 0.1 * base << 0.1 * kVentLatent << 0 << 0 << 0;
}

void TestSplit::handWorked()
{
    QFETCH(Change, change);
    QFETCH(WorkedTable, table);
    QFETCH(int, row);
    QFETCH(double, sensible);
    QFETCH(double, latent);
    QFETCH(int, activity);
    QFETCH(int, count);
    QFETCH(int, temperature);
    // Each row starts from a fresh fixture room, so no change carries over from one row to the
    // next.
    Room room;
    if (change) {
        change(room);
    } else {
        room.record.Activity = static_cast<int16_t>(activity);
        room.record.People = count;
        room.record.RoomTemp = temperature;
        // Moves every adjacent temperature with the set point, matching the fixture, whose floor
        // sits at the room's own temperature.
        for (int e = 0; e <= kFloor; ++e)
            room.record.IntTemp[e] = temperature;
    }
    const Computed c = compute(room);
    // The row index is used unchecked, so a data row must name an index that exists in the table
    // it picks.
    const HeatSplit &got = table == WorkedTable::Gains ? c.split.gains[static_cast<std::size_t>(row)]
                                                        : c.split.load[static_cast<std::size_t>(row)];
    // A tolerance of 2e-4 W matches the five decimals to which the hand-worked values are given.
    QVERIFY2(std::fabs(got.sensible - sensible) < 2e-4,
             qPrintable(QStringLiteral("sensible %1, expected %2").arg(got.sensible, 0, 'f', 5).arg(sensible)));
    QVERIFY2(std::fabs(got.latent - latent) < 2e-4,
             qPrintable(QStringLiteral("latent %1, expected %2").arg(got.latent, 0, 'f', 5).arg(latent)));
}

namespace {

// Replaces the fixture's record and caches entirely with the busy project's.
void busy(Room &room)
{
    const auto b = test::busyProject();
    room.record = b.record;
    room.caches = b.caches;
}

// Each change is applied to a fresh fixture room. Together the rooms cover lump and detailed
// gains, forced and natural ventilation, latent parts below zero and clamped rows.
const struct {
    const char *name;
    Change change;
} kRooms[] = {
    {"fixture box", oneAirChange},
    {"busy L-shaped", busy},
    {"busy, lump and safety",
     [](Room &r) {
         busy(r);
         r.record.MiscDet = 0;
         r.record.MiscGains = 15;
         r.record.Safety = 12;
     }},
    {"desert, forced humid air, people",
     [](Room &r) {
         // Outdoor air at 45 °C and 8 % is very dry, but the forced supply at 30 °C and 80 % is
         // humid. With five highly active people at 27 °C, the parts of most kinds appear
         // together.
         r.caches.CityData = {33, 45, 8};
         r.record.Cracks = 2;
         r.record.RoomAmb = 1;
         r.record.VentTemp = 30;
         r.record.VentHum = 80;
         r.record.VentRate = 4;
         r.record.People = 5;
         r.record.Activity = 2;
         r.record.RoomTemp = 27;
         r.record.Safety = 7;
     }},
    {"cold city, everything clamped",
     [](Room &r) {
         // Outdoor air at 12 °C is colder than the room, so the ventilation and infiltration rows
         // fall to zero while the safety margin still applies.
         r.caches.CityData = {60, 12, 40};
         r.record.Cracks = 3;
         r.record.VentRate = 2;
         r.record.Safety = 10;
     }},
};

// Rounds the watts to one decimal in the report's unit, W or BTU/h, exactly as the report shows
// them. The point separator lets std::stod parse the text back.
double shownNumber(double watts, UnitSystem units)
{
    return std::stod(formatFixed(toShown(watts, Quantity::ReportHeat, units), 1, "."));
}

} // namespace

// Every room runs once in each unit system, because rounding in BTU/h can break a sum that holds
// in W.
void TestSplit::partsAddUpToEveryRow_data()
{
    QTest::addColumn<Change>("change");
    QTest::addColumn<UnitSystem>("units");
    for (const auto &r : kRooms) {
        QTest::addRow("%s, International", r.name) << r.change << UnitSystem::International;
        QTest::addRow("%s, American", r.name) << r.change << UnitSystem::American;
    }
}

void TestSplit::partsAddUpToEveryRow()
{
    QFETCH(Change, change);
    QFETCH(UnitSystem, units);
    Room room;
    change(room);
    const Computed c = compute(room, units);
    // A valid input is a precondition; with invalid input the figures compared below would mean
    // nothing.
    QVERIFY(!c.summary.invalidInput);

    // An empty figure marks a blank row, whose parts must both be zero. Otherwise each rounded
    // part may be off by 0.05, so their sum may miss the figure by 0.1. For example, parts 12.34
    // and 5.64 show as 12.3 + 5.6 = 17.9 against a figure of 18.0.
    const auto check = [&](const HeatSplit &p, const std::string &figure, const char *what, int row) {
        const QString where = QStringLiteral("%1 row %2").arg(QLatin1String(what)).arg(row);
        if (figure.empty()) {
            QVERIFY2(p.sensible == 0.0 && p.latent == 0.0, qPrintable(where));
            return;
        }
        // The parts as shown add up to the figure as shown within their
        // rounding: half a tenth each.
        const double sum = shownNumber(p.sensible, units) + shownNumber(p.latent, units);
        QVERIFY2(std::fabs(sum - std::stod(figure)) <= 0.1 + 1e-9,
                 qPrintable(where + QStringLiteral(": %1 + %2 against %3")
                                        .arg(p.sensible)
                                        .arg(p.latent)
                                        .arg(QString::fromStdString(figure))));
    };
    const auto &s = c.summary;
    // Gains rows 0–6 take wall slots 1–4 first, then slot 0 (walls 5 and 6), then ceiling and
    // floor.
    static const std::size_t kSlots[7] = {1, 2, 3, 4, 0, kCeiling, kFloor};
    for (std::size_t i = 0; i < 7; ++i)
        check(c.split.gains[i], s.walls[kSlots[i]].figure, "gains", static_cast<int>(i));
    // Apertures 1–8 occupy gains rows 7–14, so the row index is the aperture number plus 6.
    for (std::size_t a = 1; a <= 8; ++a)
        check(c.split.gains[a + 6], s.apertures[a].figure, "gains", static_cast<int>(a + 6));
    check(c.split.gains[15], s.ventilation.figure, "gains", 15);
    // Maintenance entries 0–4 occupy rows 16–20: lump, infiltration, people and two more, which is
    // why kLump, kInfiltration and kPeople are 16–18.
    for (std::size_t m = 0; m < 5; ++m)
        check(c.split.gains[16 + m], s.maintenance[m].figure, "gains", static_cast<int>(16 + m));
    check(c.split.gains[21], s.totalGain.figure, "gains", 21);
    // The load table's eight rows, in the order the split stores them; safe is row 6, which
    // matches kSafety.
    const ReportCell *load[] = {&s.env, &s.sol, &s.prod, &s.resp, &s.amb, &s.sup, &s.safe, &s.totalLoad};
    for (std::size_t i = 0; i < 8; ++i)
        check(c.split.load[i], load[i]->figure, "load", static_cast<int>(i));

    // Unrounded, the room's parts are its total load.
    QVERIFY(std::fabs(c.split.sensible + c.split.latent - c.details.summary.totalLoad)
            <= 1e-9 * std::max(1.0, c.details.summary.totalLoad));
    // The table's rows add up to the total gain's parts.
    double sensible = 0.0, latent = 0.0;
    // Rows 0–20 are the contributions; row 21 is the total gain, so it is left out of the sum.
    for (std::size_t i = 0; i < 21; ++i) {
        sensible += c.split.gains[i].sensible;
        latent += c.split.gains[i].latent;
    }
    QVERIFY(std::fabs(sensible - c.split.gains[21].sensible) < 1e-6);
    QVERIFY(std::fabs(latent - c.split.gains[21].latent) < 1e-6);
}

// With Safety at 10 the room's parts are 1.1 times the gains. The gains here come only from the
// enclosures and from ventilation at one change.
void TestSplit::roomFigures()
{
    Room room;
    oneAirChange(room);
    room.record.Safety = 10;
    const Computed c = compute(room);
    const LoadSplit &s = c.split;
    // The latent part comes from ventilation alone, since the fixture has no people and no
    // infiltration.
    const double sensible = 1.1 * (kFixtureEnclosures + kVentSensible);
    const double latent = 1.1 * kVentLatent;
    QVERIFY(std::fabs(s.sensible - sensible) < 1e-3);
    QVERIFY(std::fabs(s.latent - latent) < 1e-3);
    QVERIFY(s.sensibleHeatRatio);
    QVERIFY(std::fabs(*s.sensibleHeatRatio - sensible / (sensible + latent)) < 1e-6);
    // Moisture: latent × 3.6 / (4.1868 × (595 + 0.47 × 25)) = 1.1 × the
    // water the ventilation brings in, 8 × 1.177485 × 0.0079461 kg/h.
    QVERIFY(std::fabs(s.moistureKilogramsPerHour - 1.1 * 0.0748513) < 1e-6);
    // The kilogram-to-pound factor 0.45359237 is exact by definition, hence the 1e-9 tolerance.
    QVERIFY(std::fabs(s.moisturePoundsPerHour - s.moistureKilogramsPerHour / 0.45359237) < 1e-9);
    // Supply air at 13 °C: sensible × 3.6 / (1.177485 × 1.024504 × 12).
    const double flow = sensible * 3.6 / (1.1774848 * 1.0245038 * 12.0);
    QVERIFY(s.supplyFlow);
    QVERIFY2(std::fabs(*s.supplyFlow - flow) < 1e-3, qPrintable(QString::number(*s.supplyFlow)));
    // Litres per second are m³/h divided by 3.6. Cubic feet per minute divide by one cubic foot in
    // m³ and by 60. Air changes divide by the room's 8 m³.
    QVERIFY(std::fabs(s.supplyLitresPerSecond - flow / 3.6) < 1e-3);
    QVERIFY(std::fabs(s.supplyCubicFeetPerMinute - flow / (0.3048 * 0.3048 * 0.3048 * 60)) < 1e-3);
    QVERIFY(std::fabs(*s.supplyAirChanges - flow / 8.0) < 1e-4);

    // Supply air no colder than the room removes nothing.
    const LoadSplit warm = loadSplit(c.details, 25.0);
    QVERIFY(!warm.supplyFlow);
    QVERIFY(!warm.supplyAirChanges);
    QCOMPARE(warm.sensible, s.sensible);

    // A room without a load has no ratio and needs no air.
    Room empty;
    // Internal surfaces at the room's temperature, with the fixture's floor already there, leave
    // the room with no gain at all.
    for (int e = 0; e <= kCeiling; ++e)
        empty.record.IntPos[e] = 0;  // internal at the room's temperature
    const Computed none = compute(empty);
    // A total of zero leaves the ratio and the flow undefined, so both are absent and no note is
    // raised.
    QCOMPARE(none.split.total, 0.0);
    QVERIFY(!none.split.sensibleHeatRatio);
    QVERIFY(!none.split.supplyFlow);
    QVERIFY(splitNotes(none.split, UnitSystem::International).empty());
}

void TestSplit::notes_data()
{
    QTest::addColumn<Change>("change");
    QTest::addColumn<double>("supply");
    QTest::addColumn<SplitNoteKind>("kind");
    QTest::addColumn<bool>("expected");

    // Six highly active people at 27 °C have a sensible share of 72/250 ≈ 0.29. With no heat
    // through the surfaces, that share sets the room's ratio.
    const auto crowd = [](Room &r) {
        for (int e = 0; e <= kCeiling; ++e)
            r.record.IntPos[e] = 0;  // no heat through the surfaces
        r.record.People = 6;
        r.record.Activity = 2;
        r.record.RoomTemp = 27;
        for (int e = 0; e <= kFloor; ++e)
            r.record.IntTemp[e] = 27;
    };
    QTest::newRow("crowd dancing: ratio below 0.7") << Change(crowd) << 13.0 << SplitNoteKind::LowRatio << true;
    QTest::newRow("fixture box: ratio high") << Change(oneAirChange) << 13.0 << SplitNoteKind::LowRatio << false;
    QTest::newRow("desert air: latent below zero")
        << Change([](Room &r) {
               r.caches.CityData = {33, 43, 10};
               r.record.VentRate = 2;
           })
        << 13.0 << SplitNoteKind::NegativeLatent << true;
    QTest::newRow("humid air: latent above zero") << Change(oneAirChange) << 13.0 << SplitNoteKind::NegativeLatent
                                                  << false;
    QTest::newRow("supply as warm as the room") << Change(oneAirChange) << 25.0 << SplitNoteKind::SupplyNotColder
                                                << true;
    // 1.6 kW sensible in a box of 8 m³: about 470 m³/h, 58 changes.
    QTest::newRow("small sunny box: too many air changes")
        << Change(oneAirChange) << 13.0 << SplitNoteKind::ManyAirChanges << true;
    // The hall holds 20 × 20 × 4 = 1600 m³. Only 2 kW of appliances, which is about 500 m³/h of
    // supply air at 12 K, is well under one change an hour.
    QTest::newRow("hall with little load: too few air changes")
        << Change([](Room &r) {
               r.record.WallHeight = 4000;
               r.record.WallLength = {0, 20000, 20000, 20000, 20000};
               for (int e = 0; e <= kCeiling; ++e)
                   r.record.IntPos[e] = 0;
               r.record.Electric = 2000;
           })
        << 13.0 << SplitNoteKind::FewAirChanges << true;
    // 2.4 kW, all sensible: 2.5 kW by the total, 2.4 / 0.75 = 3.2 → 3.5 kW
    // (8191 BTU/h: 9000 by the total, 10921 → 12000 by sensible).
    QTest::newRow("dry load just below a size: chosen by sensible")
        << Change([](Room &r) {
               for (int e = 0; e <= kCeiling; ++e)
                   r.record.IntPos[e] = 0;
               r.record.Electric = 2400;
           })
        << 13.0 << SplitNoteKind::ChosenBySensible << true;
    // The crowd's load is mostly latent, so the total, not the sensible part, decides the size.
    QTest::newRow("humid load: chosen by total") << Change(crowd) << 13.0 << SplitNoteKind::ChosenBySensible
                                                 << false;
}

void TestSplit::notes()
{
    QFETCH(Change, change);
    QFETCH(double, supply);
    QFETCH(SplitNoteKind, kind);
    QFETCH(bool, expected);
    Room room;
    change(room);
    // Notes are built from each unit system's own split, because their texts and thresholds are
    // stated in that system's units.
    const Computed c = compute(room, UnitSystem::International, supply);
    const Computed us = compute(room, UnitSystem::American, supply);
    for (const auto &[units, split] : {std::pair{UnitSystem::International, c.split},
                                       std::pair{UnitSystem::American, us.split}}) {
        const auto notes = splitNotes(split, units);
        // A note counts only if it is of the asked kind and carries text, so a kind with an empty
        // text fails an expected row.
        const bool found = std::any_of(notes.begin(), notes.end(), [&](const SplitNote &n) {
            return n.kind == kind && !n.text.empty();
        });
        QCOMPARE(found, expected);
    }
    // Relies on the chosen-by-sensible note being the last one, with value 3.5 kW, and on its text
    // naming both the sensible and the total size.
    if (kind == SplitNoteKind::ChosenBySensible && expected) {
        const auto notes = splitNotes(c.split, UnitSystem::International);
        QCOMPARE(notes.back().value, 3.5);
        QVERIFY(notes.back().text.find("3.5 kW") != std::string::npos);
        QVERIFY(notes.back().text.find("2.5 kW") != std::string::npos);
    }
}

void TestSplit::textsShowTheParts()
{
    Room room;
    oneAirChange(room);
    room.record.People = 2;
    room.record.Activity = 1;
    // At 26 °C, moderate activity falls in the second column of the occupant table, which gives
    // the people row a large latent part to show.
    room.record.RoomTemp = 26;
    for (int e = 0; e <= kFloor; ++e)
        room.record.IntTemp[e] = 26;
    for (UnitSystem units : {UnitSystem::International, UnitSystem::American}) {
        // The comma separator checks that the part lines use the same separator as the rest of the
        // report.
        const Computed c = compute(room, units, 13.0, ",");
        // True if any line ends on the value rounded as the report shows it, followed by its unit.
        const auto ends = [&](const std::vector<std::string> &lines, double watts) {
            const std::string shown = formatFixed(toShown(watts, Quantity::ReportHeat, units), 1, ",")
                                      + (units == UnitSystem::American ? " BTU/h" : " W");
            return std::any_of(lines.begin(), lines.end(), [&](const std::string &l) {
                return l.size() >= shown.size() && l.compare(l.size() - shown.size(), shown.size(), shown) == 0;
            });
        };
        const auto vent = splitRowLines(c.details, c.split, c.summary, WorkedTable::Gains, kVentilation, units, ",");
        QVERIFY(ends(vent, c.split.gains[kVentilation].sensible));
        QVERIFY(ends(vent, c.split.gains[kVentilation].latent));
        const auto people = splitRowLines(c.details, c.split, c.summary, WorkedTable::Gains, kPeople, units, ",");
        QVERIFY(ends(people, c.split.gains[kPeople].latent));
        // The first line of the people working names the activity in full.
        QVERIFY(people.front().find("Moderately active office work") != std::string::npos);
        // A blank row has no split.
        QVERIFY(splitRowLines(c.details, c.split, c.summary, WorkedTable::Gains, kLump, units, ",").empty());
        const auto roomLines = roomSplitLines(c.split, units, ",");
        // The room's sensible part may end a line or appear inside the first line.
        QVERIFY(ends(roomLines, c.split.sensible) || roomLines.front().find(formatFixed(
                    toShown(c.split.sensible, Quantity::ReportHeat, units), 1, ",")) != std::string::npos);
        // supplyFlow is dereferenced without a check; it is present because the 13 °C supply is
        // colder than the 26 °C room.
        const std::string flow = formatFixed(units == UnitSystem::American ? c.split.supplyCubicFeetPerMinute
                                                                           : *c.split.supplyFlow, 1, ",");
        QVERIFY(std::any_of(roomLines.begin(), roomLines.end(),
                            [&](const std::string &l) { return l.find("= " + flow) != std::string::npos; }));
    }
}

// Builds main around a QCoreApplication, with no GUI, and runs every private slot as a test.
QTEST_GUILESS_MAIN(TestSplit)
#include "tst_split.moc"
