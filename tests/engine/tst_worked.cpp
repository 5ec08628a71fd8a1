// The working of every row holds the values its figure came from: redone
// from the working alone, each row gives the figure the report shows, in
// both unit systems, for rooms that take every branch of the calculation.

#include "common/testbase.h"
#include "engine/loadsummary.h"
#include "engine/sizing.h"
#include "engine/workedtext.h"
#include "units/refill.h"
#include "units/units.h"
#include "busyproject.h"
#include "enginefixture.h"
#include "common/stepcheck.h"

#include <QRegularExpression>
#include <QTest>

#include <algorithm>
#include <cmath>
#include <random>

using namespace kelvane;
using kelvane::test::Change;
using kelvane::test::Room;

// Lets the unit system be used as a QTest data column and fetched with QFETCH.
Q_DECLARE_METATYPE(kelvane::UnitSystem)

class TestWorked : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Runs before every test function, so the warning guard covers each data row.
    void init() { kelvane::test::failOnUnexpectedWarnings(); }

    void rowsRedoneFromTheirWorking_data();
    void rowsRedoneFromTheirWorking();
    void stepsMultiplyOut_data();
    void stepsMultiplyOut();
    void everyStepHolds_data();
    void everyStepHolds();
    void areasMultiplyOutDigitForDigit();
    void missingNamesAreNamed_data();
    void missingNamesAreNamed();
    void blankRowsHaveNoWorking();
    void absurdInputsShowNoNaN_data();
    void absurdInputsShowNoNaN();
    void valuesEndOnTheRowsFigure();
    void designDataNamesTheInputs();
};

namespace {

// The rooms: rectangular and L-shaped, every surface type, shading,
// detailed and lump internal gains, sun and no sun.
void busy(Room &room)
{
    const auto b = test::busyProject();
    room.record = b.record;
    room.caches = b.caches;
}

// Reaches the lump branch, forced ventilation with its own supply air, insulation on two elements,
// and an aperture with both exterior and interior shading.
void darkBoxWithSkylight(Room &room)
{
    ProjectRecord &r = room.record;
    r.RoomConstr = 0;   // Light
    r.WallOrient = 6;   // South-West
    r.WallHeight = 2700;
    r.WallLength = {0, 5200, 3900, 5200, 3900};
    for (int e = 0; e <= kCeiling; ++e)
        r.IntPos[e] = 3;  // dark
    r.IntPos[kFloor] = 1;  // ambient
    r.SolarPercent = {100, 100, 80, 60, 100, 100};
    room.insulate(kCeiling, 120, 0.038, 2);
    room.insulate(2, 60, 0.035, 1);
    // Aperture 1 is placed on surface 6, which makes it the skylight.
    room.glaze(1, 6, 1200, 1200, 1, 2.6, 0.55);  // skylight
    room.glaze(2, 1, 1500, 2400, 1, 1.8, 0.4);   // wall 2
    r.ExtShade[2] = 3;                            // dark awning
    r.IntShade[2] = 4;                            // dark draperies
    r.MiscDet = 0;
    r.MiscGains = 12;
    r.Safety = 10;
    r.RoomAmb = 1;  // forced
    r.VentRate = 2;
    r.VentTemp = 30;
    r.VentHum = 60;
}

// Outdoor air at 22 °C is colder than the room, so outdoor temperature terms fall below zero and
// are clamped. Heat still arrives through the warmer internal wall and the floor above.
void tropicsColdCity(Room &room)
{
    ProjectRecord &r = room.record;
    room.caches.CityData = {10, 22, 85};  // colder than the room, sun from the north
    r.RoomTemp = 25;
    r.IntPos[1] = 0;   // wall 1 internal ...
    r.IntTemp[1] = 31; // ... and warmer than the room
    r.IntPos[kCeiling] = 0;  // a floor above, warmer than the room
    r.IntTemp[kCeiling] = 27;
    room.glaze(1, 0, 2000, 900, 1, 3.0, 0.7);   // door in the internal wall
    // In this city the south sun gives a negative intensity, which the solar part must clamp.
    room.glaze(2, 2, 1200, 1000, 2, 2.8, 0.6);  // wall 3, South: negative intensity
    r.ExtShade[2] = 1;                          // opaque shade
    r.ShadePercent[2] = 100;
    r.Cracks = 1;
    r.People = 3;
    r.Activity = 2;
    // This later assignment leaves the room at 20 °C, below the 21 °C bound for high activity.
    r.RoomTemp = 20;  // High activity below 21 °C
    r.Electric = 250;
    r.Nonelectric = 90;
}

// An L-shaped room with an attic ceiling, a ground floor at 29 °C, ventilation by the minimum rate
// per person, and low activity above 28 °C.
void southernLWithAttic(Room &room)
{
    ProjectRecord &r = room.record;
    room.lShape(8000, 6000, 5000, 2500);
    r.WallOrient = 3;  // West
    room.caches.CityData = {-34, 33, 45};
    r.IntPos[0] = 1;        // walls 5 and 6 light
    r.IntPos[kCeiling] = 4;  // attic
    r.IntPos[kFloor] = 2;    // ground
    r.GroundTemp = 29;
    room.insulate(0, 40, 0.04, 2);
    room.glaze(1, 4, 1400, 1800, 1, 2.2, 0.5);  // wall 5
    room.glaze(2, 5, 1400, 1200, 2, 2.2, 0.5);  // wall 6
    r.ExtShade[2] = 6;
    r.IntShade[1] = 1;
    r.Cracks = 3;
    r.SanNorm = 1;
    r.SanNormRate = 25;
    r.People = 8;
    r.Activity = 0;
    r.RoomTemp = 29;  // Low activity above 28 °C
    r.VentRate = 1;
    r.Safety = 5;
}

// Aperture 3 sits on wall 5, which a rectangular room lacks, so it is left out of the room.
// Aperture 4 is larger than wall 4, whose net area must then clamp at zero.
void rectangularWithWall5Aperture(Room &room)
{
    room.glaze(3, 4, 1000, 1000, 1, 2.0, 0.5);  // no wall 5 in this room
    room.glaze(4, 3, 3000, 3000, 1, 2.0, 0.5);  // larger than wall 4: net area 0
    room.record.Nonelectric = 3600;
}

struct Case {
    const char *name;
    Change change;
};

// The first room leaves the fixture unchanged; the others each change it through one of the
// builders above.
const Case kRooms[] = {
    {"box facing north", [](Room &) {}},
    {"busy L-shaped", busy},
    {"dark box, skylight, lump", darkBoxWithSkylight},
    {"tropics, cold city", tropicsColdCity},
    {"southern L, attic, ground", southernLWithAttic},
    {"rectangular, aperture in wall 5", rectangularWithWall5Aperture},
};

// Gives the text of a figure as the report prints it, with the given separator.
std::string shownText(double watts, UnitSystem units, std::string_view separator)
{
    return formatFixed(toShown(watts, Quantity::ReportHeat, units), 1, separator);
}

// Converts to QByteArray so that a failing QCOMPARE prints both strings.
QByteArray q(const std::string &s) { return QByteArray::fromStdString(s); }

// The numbers of a step after its first " = ": the values put into the
// formula, then its result.
QList<double> numbersOf(const std::string &line, char separator)
{
    QString text = QString::fromStdString(line);
    text = text.mid(text.indexOf(QStringLiteral(" = ")) + 3);
    if (separator == ',')
        text.replace(QLatin1Char(','), QLatin1Char('.'));
    static const QRegularExpression number(QStringLiteral("(?<![A-Za-z])-?\\d+(\\.\\d+)?"));
    QList<double> values;
    for (auto it = number.globalMatch(text); it.hasNext();)
        values << it.next().captured().toDouble();
    return values;
}

} // namespace

// International rows use a point and American rows a comma, so both separators are tried.
void TestWorked::rowsRedoneFromTheirWorking_data()
{
    QTest::addColumn<Change>("change");
    QTest::addColumn<UnitSystem>("units");
    QTest::addColumn<QByteArray>("separator");
    for (const Case &c : kRooms) {
        QTest::addRow("%s, International", c.name) << c.change << UnitSystem::International << QByteArray(".");
        QTest::addRow("%s, American", c.name) << c.change << UnitSystem::American << QByteArray(",");
    }
}

void TestWorked::rowsRedoneFromTheirWorking()
{
    QFETCH(Change, change);
    QFETCH(UnitSystem, units);
    QFETCH(QByteArray, separator);
    Room room;
    change(room);
    const std::string sep = separator.toStdString();
    LoadDetails d;
    const LoadSummary s = Recalculate(room.record, room.caches, units, sep, &d);
    QVERIFY(!s.invalidInput);
    // Asking for the working changes no text.
    QVERIFY(s == Recalculate(room.record, room.caches, units, sep));
    const auto shown = [&](double w) { return q(shownText(w, units, sep)); };
    // Gains below zero count as nothing, which matches the clamping the report applies.
    const auto clamp = [](double x) { return std::max(x, 0.0); };

    // Enclosures.
    for (int e = 0; e <= kFloor; ++e) {
        const EnclosureWorking &w = d.enclosures[static_cast<std::size_t>(e)];
        const ReportCell &cell = s.walls[static_cast<std::size_t>(e)];
        // A surface has working exactly when the report prints a figure for it.
        QCOMPARE(w.evaluated, !cell.figure.empty());
        if (!w.evaluated)
            continue;
        // U is the reciprocal of the four resistances in series.
        QCOMPARE(w.u, 1.0 / (w.insulationResistance + w.constructionResistance + w.outerResistance
                             + w.innerResistance));
        double net = 0.0, sun = 0.0;
        for (int i = 0; i < w.surfaceCount; ++i) {
            const SurfaceWorking &f = w.surfaces[static_cast<std::size_t>(i)];
            // Net area is the gross area less the apertures in it, and never falls below zero,
            // even when an aperture is larger than its wall.
            QCOMPARE(f.netArea, f.grossArea - f.apertureArea);
            QVERIFY(f.netArea >= 0.0);
            net += f.netArea;
            sun += f.netArea * f.intensity;
        }
        QCOMPARE(w.netArea, net);
        const double qt = w.netArea * w.u * (w.adjacentTemperature - w.roomTemperature);
        // An attic ceiling takes its solar part from the attic temperature difference. Any other
        // surface uses the sum of net area × intensity, times U, 0.75, 0.04, absorption and the
        // portion.
        const double qs = w.attic ? w.netArea * w.u * w.atticDifference * w.portion
                                  : sun * w.u * 0.75 * 0.04 * w.absorption * w.portion;
        // Comparisons go through the printed text, so floating-point differences smaller than the
        // shown tenth do not fail.
        QCOMPARE(shown(clamp(qt)), shown(w.temperatureGain));
        QCOMPARE(shown(clamp(qs)), shown(w.solarGain));
        QCOMPARE(shown(w.temperatureGain + w.solarGain), q(cell.figure));
        QCOMPARE(shown(w.gain), q(cell.figure));
    }

    // Apertures.
    for (int a = kFirstAperture; a <= kLastAperture; ++a) {
        const ApertureWorking &w = d.apertures[static_cast<std::size_t>(a)];
        const ReportCell &cell = s.apertures[static_cast<std::size_t>(a)];
        // An aperture outside the room shows a figure of 0.0 rather than a blank.
        if (!w.inRoom) {
            QCOMPARE(q(cell.figure), shown(0.0));
            continue;
        }
        QCOMPARE(w.area, w.height * w.width * w.quantity);
        const double qt = w.area * w.u * (w.adjacentTemperature - w.roomTemperature);
        const double qs = w.portion * w.intensity * w.area * w.shgc * w.exteriorFactor * w.interiorFactor;
        QCOMPARE(shown(clamp(qt) + clamp(qs)), q(cell.figure));
        QCOMPARE(shown(w.gain), q(cell.figure));
    }

    // Air.
    const VentilationWorking &v = d.ventilation;
    QCOMPARE(v.enthalpyDifference, v.supply.enthalpy - v.room.enthalpy);
    // Flow in m³/h × density × enthalpy difference in kJ/kg gives kJ/h, and dividing by 3.6 gives
    // W.
    QCOMPARE(shown(clamp(v.flow * v.room.density * v.enthalpyDifference / 3.6)), q(s.ventilation.figure));
    const MaintenanceWorking &m = d.maintenance;
    if (m.detailed) {
        const InfiltrationWorking &i = m.infiltration;
        // The air change rate is linear in wind speed and in temperature difference, with
        // coefficients from the working.
        const double n = i.a + i.b * i.wind + i.c * i.temperatureDifference;
        QCOMPARE(shown(clamp(i.volume * n * i.room.density * i.enthalpyDifference / 3.6)), q(s.maintenance[1].figure));
        QCOMPARE(shown(clamp(m.people.count * m.people.perPerson)), q(s.maintenance[2].figure));
        QCOMPARE(shown(m.appliances), q(s.maintenance[3].figure));
        QCOMPARE(shown(m.miscKilojoules / 3.6), q(s.maintenance[4].figure));
    } else {
        // The lump is the given percentage of its base, which only the lump branch fills.
        QCOMPARE(shown(m.lumpPercent * m.base * 0.01), q(s.maintenance[0].figure));
    }

    // The load table from the sums.
    const SummaryWorking &t = d.summary;
    // The enclosure and aperture sums include their solar parts, so subtracting those leaves the
    // temperature rows of the load table.
    QCOMPARE(shown(t.enclosures - t.enclosureSolar), q(s.env.figure));
    QCOMPARE(shown(t.enclosureSolar), q(s.sol.figure));
    QCOMPARE(shown(t.apertures - t.apertureSolar), q(s.prod.figure));
    QCOMPARE(shown(t.apertureSolar), q(s.resp.figure));
    QCOMPARE(shown(t.ventInf), q(s.amb.figure));
    QCOMPARE(shown(t.internal), q(s.sup.figure));
    QCOMPARE(shown(t.enclosures + t.apertures + t.ventilation + t.maintenance), q(s.totalGain.figure));
    QCOMPARE(shown(t.safetyPercent * t.totalGain * 0.01), q(s.safe.figure));
    QCOMPARE(shown(t.totalGain + t.safety), q(s.totalLoad.figure));

    // Every block ends on its row's figure as shown.
    const std::string unit = units == UnitSystem::American ? " BTU/h" : " W";
    // A load row must end on " = figure unit". For a gains row only the unit is checked, because
    // no figure is looked up for it here.
    for (const WorkedBlock &b : workedRows(d, s, units, sep)) {
        QVERIFY(!b.lines.empty());
        const std::string &figure = b.table == WorkedTable::Load
                                        ? (std::array{&s.env, &s.sol, &s.prod, &s.resp, &s.amb, &s.sup, &s.safe,
                                                      &s.totalLoad})[static_cast<std::size_t>(b.row)]
                                              ->figure
                                        : std::string();
        if (b.table == WorkedTable::Load)
            QVERIFY2(b.lines.back().ends_with(" = " + figure + unit), b.lines.back().c_str());
        else
            QVERIFY2(b.lines.back().ends_with(unit), b.lines.back().c_str());
    }
}

void TestWorked::stepsMultiplyOut_data()
{
    // Reuses the same rooms, units and separators as the redo test.
    rowsRedoneFromTheirWorking_data();
}

// The numbers printed in each step multiply out to the step's result,
// within the rounding of the printed numbers: a reviewer with a pocket
// calculator gets the figure in either unit system.
void TestWorked::stepsMultiplyOut()
{
    QFETCH(Change, change);
    QFETCH(UnitSystem, units);
    QFETCH(QByteArray, separator);
    Room room;
    change(room);
    const std::string sep = separator.toStdString();
    LoadDetails d;
    const LoadSummary s = Recalculate(room.record, room.caches, units, sep, &d);
    const char sepChar = separator.at(0);
    const bool us = units == UnitSystem::American;

    // Allows 0.6 % or 0.06, whichever is larger, for the rounding of the printed factors. For
    // example, a result of 1000 may be off by 6, and a result of 5 by 0.06.
    const auto near = [](double expected, double actual) {
        return std::fabs(expected - actual) <= std::max(0.006 * std::fabs(actual), 0.06);
    };
    int checked = 0;
    for (const WorkedBlock &b : workedRows(d, s, units, sep)) {
        for (const std::string &line : b.lines) {
            const QList<double> n = numbersOf(line, sepChar);
            // NAN marks a line of no known form; such lines are skipped before any check.
            double expected = NAN;
            // The number of values tells formula forms apart. The solar lines carry one
            // percentage, hence the division by 100. In American units the air formulas multiply
            // by a constant, while in International units they divide by 3.6.
            if (line.starts_with("Temperature part Qt") && n.size() == 5)
                expected = n[0] * n[1] * (n[2] - n[3]);
            else if (line.starts_with("Solar part Qs = net area × I") && n.size() == 8)
                expected = n[0] * n[1] * n[2] * n[3] * n[4] * n[5] * n[6] / 100.0;
            else if (line.starts_with("Solar part Qs = portion") && n.size() == 7)
                expected = n[0] / 100.0 * n[1] * n[2] * n[3] * n[4] * n[5];
            else if (line.starts_with("Solar part Qs = net area × U × (35") && n.size() == 5)
                expected = n[0] * n[1] * n[2] * n[3] / 100.0;
            else if (line.starts_with("Q = flow") && n.size() == 5)
                expected = us ? n[0] * n[1] * n[2] * n[3] : n[0] * n[1] * n[2] / n[3];
            else if (line.starts_with("Q = volume × n") && n.size() == 6)
                expected = us ? n[0] * n[1] * n[2] * n[3] * n[4] : n[0] * n[1] * n[2] * n[3] / n[4];
            else if (line.starts_with("Q = Qt + Qs") && n.size() == 3)
                expected = n[0] + n[1];
            else
                continue;
            QVERIFY2(near(expected, n.back()), line.c_str());
            ++checked;
        }
    }
    // Requires at least three matched steps, so a change in wording cannot make the test pass by
    // matching nothing.
    QVERIFY(checked >= 3);
}

void TestWorked::blankRowsHaveNoWorking()
{
    Room room;  // rectangular, detailed
    LoadDetails d;
    const LoadSummary s = Recalculate(room.record, room.caches, UnitSystem::International, ".", &d);
    // Row 4 holds walls 5 and 6, which a rectangular room lacks. Row 16 is the lump, unused by
    // detailed gains. Rows 22 and −1 lie outside their tables.
    QVERIFY(workedRow(d, s, WorkedTable::Gains, 4, UnitSystem::International).lines.empty());   // walls 5 and 6
    QVERIFY(workedRow(d, s, WorkedTable::Gains, 16, UnitSystem::International).lines.empty());  // lump
    QVERIFY(workedRow(d, s, WorkedTable::Gains, 22, UnitSystem::International).lines.empty());
    QVERIFY(workedRow(d, s, WorkedTable::Load, -1, UnitSystem::International).lines.empty());
    // An aperture without a product still explains its 0.0, but the sheet
    // leaves it out.
    const WorkedBlock none = workedRow(d, s, WorkedTable::Gains, 7, UnitSystem::International);
    QCOMPARE(none.lines.size(), std::size_t(1));
    QVERIFY(none.lines.front().ends_with("0.0 W"));
    for (const WorkedBlock &b : workedRows(d, s, UnitSystem::International))
        QVERIFY(b.table != WorkedTable::Gains || b.row < 7 || b.row >= 15);
}

void TestWorked::absurdInputsShowNoNaN_data()
{
    QTest::addColumn<int>("units");
    QTest::addColumn<int>("roomTemp");
    QTest::addColumn<int>("ventTemp");
    // Read from a damaged file: temperatures no room has, whose
    // psychrometrics have no finite value.
    QTest::newRow("room at 16777241 C") << int(UnitSystem::International) << 16777241 << 0;
    QTest::newRow("room at 16777241 C, american") << int(UnitSystem::American) << 16777241 << 0;
    QTest::newRow("air far below absolute zero") << int(UnitSystem::International) << 22 << -2000000000;
}

// Collects the design data and the working of every row of both tables, then looks for nan or inf
// as whole words in any case.
void TestWorked::absurdInputsShowNoNaN()
{
    QFETCH(int, units);
    QFETCH(int, roomTemp);
    QFETCH(int, ventTemp);
    Room room;
    busy(room);
    room.record.RoomTemp = roomTemp;
    if (ventTemp != 0)
        room.record.VentTemp = ventTemp;
    const auto unitSystem = static_cast<UnitSystem>(units);
    LoadDetails d;
    const LoadSummary s = Recalculate(room.record, room.caches, unitSystem, ".", &d);
    std::vector<std::string> lines = designLines(d, unitSystem);
    for (int row = 0; row < kWorkedGainsRows; ++row)
        for (std::string &line : workedRow(d, s, WorkedTable::Gains, row, unitSystem).lines)
            lines.push_back(std::move(line));
    for (int row = 0; row < kWorkedLoadRows; ++row)
        for (std::string &line : workedRow(d, s, WorkedTable::Load, row, unitSystem).lines)
            lines.push_back(std::move(line));
    // A non-empty list keeps the loop below from passing with nothing to check.
    QVERIFY(!lines.empty());
    static const QRegularExpression notANumber(QStringLiteral("\\b(nan|inf|infinity)\\b"),
                                               QRegularExpression::CaseInsensitiveOption);
    for (const std::string &line : lines)
        QVERIFY2(!QString::fromStdString(line).contains(notANumber), line.c_str());
}

void TestWorked::designDataNamesTheInputs()
{
    Room room;
    busy(room);
    room.record.CityName.assign("Lisboa");
    LoadDetails d;
    Recalculate(room.record, room.caches, UnitSystem::American, ".", &d);
    // In American units the design data show 96.8 °F for 36 °C and 86 °F for 30 °C.
    const std::vector<std::string> lines = designLines(d, UnitSystem::American);
    const std::string all = [&] {
        std::string t;
        for (const std::string &l : lines)
            t += l + "\n";
        return t;
    }();
    for (const char *expected : {"Climate: Lisboa; latitude 38°N; summer design 96.8 °F and 40 %",
                                 "Room: L-Shaped, construction Heavy, wall 1 facing East",
                                 "Walls 5 and 6 (West, North): External (medium)", "Ceiling: External (attic)",
                                 "Floor: External (ground)", "Wall 3 (West): Internal at 86 °F",
                                 "Aperture 2: \"Glazing\"", "Opaque Shade 40 %", "Ventilation: Natural",
                                 "People: 6, Moderate activity", "Safety factor: 15 %"})
        QVERIFY2(all.find(expected) != std::string::npos, expected);
    // There is one aperture line for each of the eight aperture slots, whether used or not.
    QCOMPARE(std::count_if(lines.begin(), lines.end(), [](const std::string &l) { return l.starts_with("Aperture "); }),
             8);
}

// The named values of each row end on the row's figure, in watts.
void TestWorked::valuesEndOnTheRowsFigure()
{
    for (const Case &c : kRooms) {
        Room room;
        c.change(room);
        for (const UnitSystem units : {UnitSystem::International, UnitSystem::American}) {
            LoadDetails d;
            const LoadSummary s = Recalculate(room.record, room.caches, units, ".", &d);
            for (const WorkedBlock &b : workedRows(d, s, units)) {
                // The last named value of each row is its result in watts. Converted and rounded,
                // it must match the end of the row's last line.
                const auto values = workedValues(d, s, b.table, b.row);
                QVERIFY2(!values.empty(), c.name);
                const WorkedValue &last = values.back();
                QVERIFY(last.name == (b.table == WorkedTable::Load ? "load W" : "gain W"));
                QVERIFY2(b.lines.back().ends_with(" = " + shownText(last.value, units, ".")
                                                  + (units == UnitSystem::American ? " BTU/h" : " W")),
                         b.lines.back().c_str());
            }
            // Row 22 is past the gains table and has no values.
            QVERIFY(workedValues(d, s, WorkedTable::Gains, 22).empty());
        }
    }
}

void TestWorked::everyStepHolds_data()
{
    QTest::addColumn<int>("room");
    QTest::addColumn<UnitSystem>("units");
    QTest::addColumn<QByteArray>("separator");
    for (int room = 0; room < 60; ++room) {
        // International rows use a comma when the room number is divisible by 3, American rows
        // when it is divisible by 4. Room 0 uses commas in both.
        QTest::addRow("room %d, International", room) << room << UnitSystem::International << QByteArray(room % 3 ? "." : ",");
        QTest::addRow("room %d, American", room) << room << UnitSystem::American << QByteArray(room % 4 ? "." : ",");
    }
}

namespace {

// A room drawn from `number`: the listed rooms first, then random ones
// that reach every branch, including walls 3 and 4 longer than 1 and 2,
// apertures larger than their wall or on a wall the room lacks, dimensions
// entered in inches and feet, and figures below zero.
Room variedRoom(int number)
{
    Room room;
    // Numbers 0–5 give the six listed rooms, unchanged.
    if (number < static_cast<int>(std::size(kRooms))) {
        kRooms[number].change(room);
        return room;
    }
    // Seeding from the number makes each row build the same room on every run with the same
    // standard library.
    std::mt19937 rng(static_cast<unsigned>(number) * 2654435761u);
    const auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    // One time in three the value is rounded to whole feet (304.8 mm), one time in three to whole
    // inches (25.4 mm), and otherwise kept in millimetres. For example, 3000 mm becomes 9.84 ft,
    // which rounds to 10 ft, or 3048 mm.
    const auto mm = [&](int lo, int hi) {
        // Whole feet or inches as the American screens store them, or millimetres.
        const int v = pick(lo, hi);
        return pick(0, 2) == 0 ? static_cast<int32_t>(std::lround(std::round(v / 304.8) * 304.8))
             : pick(0, 1) == 0 ? static_cast<int32_t>(std::lround(std::round(v / 25.4) * 25.4))
                               : v;
    };
    ProjectRecord &r = room.record;
    r.RoomConstr = static_cast<int16_t>(pick(0, 2));
    r.WallOrient = static_cast<int16_t>(pick(0, 7));
    r.WallHeight = mm(2200, 4500);
    // Walls 3 and 4 get a wider range than walls 1 and 2, so they are sometimes longer.
    r.WallLength = {0, mm(1500, 15000), mm(1500, 15000), mm(800, 16000), mm(800, 16000)};
    if (pick(0, 1))
        r.RoomLayout = 1;
    room.caches.CityData = {pick(-45, 65), pick(18, 46), pick(10, 95)};
    r.RoomTemp = static_cast<int16_t>(pick(18, 29));
    r.RoomHum = static_cast<int16_t>(pick(30, 65));
    r.GroundTemp = static_cast<int16_t>(pick(10, 30));
    for (int e = 0; e <= kFloor; ++e) {
        // The type index is drawn within the list that belongs to that element.
        r.IntPos[e] = static_cast<int16_t>(pick(0, static_cast<int>(typeListFor(e).size()) - 1));
        r.IntTemp[e] = static_cast<int16_t>(pick(15, 40));
        if (e <= kCeiling)
            r.SolarPercent[e] = static_cast<int16_t>(pick(0, 100));
        // One element in three gets insulation.
        if (pick(0, 2) == 0)
            room.insulate(e, pick(20, 200), pick(20, 60) / 1000.0, pick(1, 3));
    }
    for (int a = kFirstAperture; a <= kLastAperture; ++a) {
        // One aperture in three is left empty. Surfaces 0–6 include walls the room may lack, and
        // sizes up to 4 m can exceed a wall.
        if (pick(0, 2) == 0)
            continue;
        room.glaze(a, static_cast<int16_t>(pick(0, 6)), mm(300, 3000), mm(300, 4000), pick(1, 4),
                   pick(10, 60) / 10.0, pick(10, 90) / 100.0);
        r.ExtShade[a] = static_cast<int16_t>(pick(0, static_cast<int>(kExteriorShadings.size()) - 1));
        r.ShadePercent[a] = static_cast<int16_t>(pick(0, 100));
        r.IntShade[a] = static_cast<int16_t>(pick(0, static_cast<int>(kInteriorShadings.size()) - 1));
    }
    r.RoomAmb = static_cast<int16_t>(pick(0, 1));
    r.VentRate = pick(0, 10);
    r.VentTemp = static_cast<int16_t>(pick(12, 40));
    r.VentHum = static_cast<int16_t>(pick(20, 90));
    r.SanNorm = static_cast<int16_t>(pick(0, 1));
    r.SanNormRate = pick(0, 60);
    r.MiscDet = static_cast<int16_t>(pick(0, 1));
    r.MiscGains = static_cast<int16_t>(pick(0, 30));
    r.Cracks = static_cast<int16_t>(pick(0, 3));
    r.People = pick(0, 40);
    r.Activity = static_cast<int16_t>(pick(0, 2));
    r.Electric = pick(0, 5000);
    r.Nonelectric = pick(0, 20000);
    r.Safety = static_cast<int16_t>(pick(0, 25));
    return room;
}

} // namespace

// Every step of the sheet that prints "numbers = number" holds when the
// printed numbers are put into a calculator: for the listed rooms and
// random ones, in both unit systems and with either separator.
void TestWorked::everyStepHolds()
{
    QFETCH(int, room);
    QFETCH(UnitSystem, units);
    QFETCH(QByteArray, separator);
    const Room r = variedRoom(room);
    const std::string sep = separator.toStdString();
    LoadDetails d;
    const LoadSummary s = Recalculate(r.record, r.caches, units, sep, &d);
    // The checker reads numbers with the row's separator. checked counts every step it evaluates.
    const test::StepChecker checker(sep.front());
    int checked = 0;
    QStringList broken;
    // Each fault records the range the printed factors allow and the printed result, so a failure
    // shows how far off it is.
    const auto check = [&](const std::string &line) {
        for (const test::StepFault &f : checker.faults(line, &checked))
            broken << QStringLiteral("%1\n    evaluates to %2 .. %3, printed %4")
                          .arg(QString::fromStdString(f.step))
                          .arg(f.lowest, 0, 'g', 8)
                          .arg(f.highest, 0, 'g', 8)
                          .arg(f.printed, 0, 'g', 8);
    };
    for (const std::string &line : designLines(d, units, sep))
        check(line);
    for (const WorkedBlock &b : workedRows(d, s, units, sep))
        for (const std::string &line : b.lines)
            check(line);
    QVERIFY2(broken.isEmpty(), qPrintable(broken.join(QLatin1Char('\n'))));
    // At least ten steps must be evaluated, so a change in format cannot pass by matching nothing.
    QVERIFY(checked >= 10);
}

// The areas' factors give the printed area exactly, not only within their
// rounding: "12.00 ft × 8.00 ft = 95.99 ft²" shows stored lengths (3658 and
// 2438 mm) too roughly to be checked by hand.
void TestWorked::areasMultiplyOutDigitForDigit()
{
    int checked = 0;
    QStringList broken;
    for (int number = 0; number < 60; ++number) {
        Room room = variedRoom(number);
        if (number == 0) {
            // 3658 mm is 12.001 ft and 2438 mm is 7.999 ft. Printed to two decimals, these lengths
            // must still multiply to the printed area exactly.
            room.record.WallLength = {0, 3658, 2438, 3658, 2438};  // 12 ft by 8 ft
            // 1219 mm and 914 mm are 48 in and 36 in, rounded to whole millimetres.
            room.glaze(1, 0, 1219, 914, 1, 2.0, 0.5);            // 48 in by 36 in
        }
        for (const UnitSystem units : {UnitSystem::International, UnitSystem::American}) {
            LoadDetails d;
            const LoadSummary s = Recalculate(room.record, room.caches, units, ".", &d);
            // Exact mode accepts no rounding slack in the factors. Only the text before the first
            // ';' is checked, which holds the area step.
            const test::StepChecker exact('.', test::StepChecker::Factors::Exact);
            for (const WorkedBlock &b : workedRows(d, s, units))
                for (const std::string &line : b.lines)
                    if (line.starts_with("Area = ") || line.find(": gross area ") != std::string::npos)
                        for (const test::StepFault &f : exact.faults(line.substr(0, line.find(';')), &checked))
                            broken << QString::fromStdString(f.step);
        }
    }
    QVERIFY2(broken.isEmpty(), qPrintable(broken.join(QLatin1Char('\n'))));
    // Over 60 rooms in two unit systems, more than 500 area steps must be checked.
    QVERIFY(checked > 500);
}

void TestWorked::missingNamesAreNamed_data()
{
    QTest::addColumn<UnitSystem>("units");
    QTest::addColumn<QByteArrayList>("design");
    QTest::addColumn<QByteArrayList>("notes");
    // These two notes read the same in both unit systems; only the city note changes, between 35
    // °C and 95 °F.
    const QByteArrayList notes{
        "Insulation \"Mineral wool 100\" is not in this database: Wall 1 and Ceiling are counted without insulation.",
        "Fenestration product \"Clear double\" is not in this database: Aperture 2 is left out of the load."};
    QTest::newRow("International")
        << UnitSystem::International
        << QByteArrayList{"Climate: Dubai, UAE — not in this database; the Northern Hemisphere default climate was "
                          "used: 45°N, 35 °C, 50 %",
                          "; insulation \"Mineral wool 100\" not in this database — counted without insulation; U ",
                          "Aperture 2: \"Clear double\" not in this database — left out of the load"}
        << (notes + QByteArrayList{"City \"Dubai, UAE\" is not in this database: the Northern Hemisphere default "
                                   "climate was used (45°N, 35 °C, 50 %)."});
    QTest::newRow("American")
        << UnitSystem::American
        << QByteArrayList{"Climate: Dubai, UAE — not in this database; the Northern Hemisphere default climate was "
                          "used: 45°N, 95 °F, 50 %"}
        << (notes + QByteArrayList{"City \"Dubai, UAE\" is not in this database: the Northern Hemisphere default "
                                   "climate was used (45°N, 95 °F, 50 %)."});
}

// A project whose names the database in use lacks: the design data and
// the notes name each, and what counted instead.
void TestWorked::missingNamesAreNamed()
{
    QFETCH(UnitSystem, units);
    QFETCH(QByteArrayList, design);
    QFETCH(QByteArrayList, notes);
    Room room;
    // Wall 1 and the ceiling get insulation, and aperture 2 a product, each under a name the
    // catalog is expected to lack.
    room.insulate(1, 100, 0.04, 1);
    room.insulate(kCeiling, 100, 0.04, 1);
    room.record.IsolName[1].assign("Mineral wool 100");
    room.record.IsolName[kCeiling].assign("Mineral wool 100");
    room.glaze(2, 1, 1200, 1000, 1, 2.8, 0.6);
    room.record.FenName[2].assign("Clear double");
    room.record.CityName.assign("Dubai, UAE");
    Session session;
    session.record = room.record;
    session.units = units;
    // refillRecord must succeed against EmptyCatalog, even though none of the record's names is
    // found.
    QVERIFY(refillRecord(session, EmptyCatalog()).ok());

    LoadDetails d;
    Recalculate(session.record, session.caches, units, ".", &d);
    QByteArray all;
    for (const std::string &l : designLines(d, units))
        all += QByteArray::fromStdString(l) + '\n';
    for (const QByteArray &expected : design)
        QVERIFY2(all.contains(expected), all.constData());
    QByteArrayList shown;
    for (const PlausibilityNote &n : plausibilityNotes(d, RoomType::Unspecified, units))
        if (n.kind == NoteKind::MissingName)
            shown << QByteArray::fromStdString(n.text);
    // The order of the list matters: insulation, then fenestration, then city.
    QCOMPARE(shown, notes);

    // Chosen again from the database, a name is no longer missing.
    session.record.CityName.assign("(default parameters)");
    Recalculate(session.record, session.caches, units, ".", &d);
    QVERIFY(designLines(d, units).front().find("not in this database") == std::string::npos);
}

// Builds main without any application object, since none of these tests needs an event loop.
QTEST_APPLESS_MAIN(TestWorked)
#include "tst_worked.moc"
