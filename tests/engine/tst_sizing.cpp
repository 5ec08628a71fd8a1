// Equipment size and plausibility notes, by tables of cases.

#include "common/testbase.h"
#include "engine/loadsummary.h"
#include "engine/sizing.h"
#include "units/units.h"
#include "busyproject.h"
#include "enginefixture.h"

#include <QTest>

#include <cmath>

using namespace kelvane;

Q_DECLARE_METATYPE(kelvane::RoomType)
Q_DECLARE_METATYPE(kelvane::UnitSystem)

class TestSizing : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init() { kelvane::test::failOnUnexpectedWarnings(); }

    void nextNominalSize_data();
    void nextNominalSize();
    void equipmentSize();
    void notes_data();
    void notes();
    void noteTexts_data();
    void noteTexts();
    void sizingLines_data();
    void sizingLines();
    void roomTypeKeys();
    void apertureWithoutAPlace_data();
    void apertureWithoutAPlace();
};

namespace {

// A room of the given load and floor area: `apertureShare` of the gain
// in aperture 3, `ventilationShare` in ventilation, the rest spread
// evenly over walls 1 to 4.
LoadDetails room(double watts, double floorArea, double apertureShare = 0.0, double ventilationShare = 0.0)
{
    LoadDetails d;
    d.summary.totalGain = watts;
    d.summary.totalLoad = watts;
    d.design.floorArea = floorArea;
    d.apertures[3].gain = watts * apertureShare;
    d.ventilation.gain = watts * ventilationShare;
    for (int e = 1; e <= 4; ++e)
        d.enclosures[static_cast<std::size_t>(e)].gain = watts * (1.0 - apertureShare - ventilationShare) / 4.0;
    d.maintenance.detailed = true;
    return d;
}

QList<int> kindsOf(const std::vector<PlausibilityNote> &notes)
{
    QList<int> kinds;
    for (const PlausibilityNote &n : notes)
        kinds << static_cast<int>(n.kind);
    return kinds;
}

} // namespace

void TestSizing::nextNominalSize_data()
{
    QTest::addColumn<double>("load");
    QTest::addColumn<bool>("kilowatts");
    QTest::addColumn<double>("expected");  // NaN: none
    const double none = std::nan("");
    QTest::newRow("no load") << 0.0 << true << none;
    QTest::newRow("negative") << -1.0 << true << none;
    QTest::newRow("not a number") << none << true << none;
    QTest::newRow("small") << 0.4 << true << 2.0;
    QTest::newRow("exactly a size") << 3.5 << true << 3.5;
    QTest::newRow("just above a size") << 3.5001 << true << 5.0;
    QTest::newRow("largest") << 16.0 << true << 16.0;
    QTest::newRow("above the kW series") << 16.01 << true << none;
    QTest::newRow("BTU/h between") << 12000.5 << false << 18000.0;
    QTest::newRow("BTU/h largest") << 60000.0 << false << 60000.0;
    QTest::newRow("above the BTU/h series") << 60001.0 << false << none;
}

void TestSizing::nextNominalSize()
{
    QFETCH(double, load);
    QFETCH(bool, kilowatts);
    QFETCH(double, expected);
    const auto size = kilowatts ? kelvane::nextNominalSize(load, kNominalKilowatts)
                                : kelvane::nextNominalSize(load, kNominalBtuh);
    if (std::isnan(expected))
        QVERIFY(!size);
    else
        QCOMPARE(size.value(), expected);
}

void TestSizing::equipmentSize()
{
    // The busy project: 8616.0 W on 47 m², 29406.3 BTU/h in the report.
    const auto busy = test::busyProject();
    LoadDetails d;
    const LoadSummary s = Recalculate(busy.record, busy.caches, UnitSystem::American, ".", &d);
    const EquipmentSize e = kelvane::equipmentSize(d);
    QCOMPARE(formatFixed(e.btuh, 1), s.totalLoad.figure);
    QCOMPARE(formatFixed(e.watts, 1), std::string("8616.0"));
    QCOMPARE(formatFixed(e.kilowatts, 3), std::string("8.616"));
    QCOMPARE(formatFixed(e.tons, 3), std::string("2.451"));
    QCOMPARE(e.nominalKilowatts.value(), 10.0);
    QCOMPARE(e.nominalBtuh.value(), 30000.0);
    QCOMPARE(e.floorArea, 47.0);
    QCOMPARE(formatFixed(e.wattsPerSquareMetre, 2), std::string("183.32"));
    QCOMPARE(formatFixed(e.btuhPerSquareFoot, 2), std::string("58.13"));
    QCOMPARE(formatFixed(e.squareMetresPerKilowatt, 3), std::string("5.455"));
    QCOMPARE(formatFixed(e.squareFeetPerTon, 1), std::string("206.4"));

    // No floor area, no load: no ratios to divide by zero.
    const EquipmentSize flat = kelvane::equipmentSize(1000.0, 0.0);
    QCOMPARE(flat.wattsPerSquareMetre, 0.0);
    QCOMPARE(flat.squareFeetPerTon, 0.0);
    const EquipmentSize idle = kelvane::equipmentSize(0.0, 20.0);
    QVERIFY(!idle.nominalKilowatts && !idle.nominalBtuh);
    QCOMPARE(idle.squareMetresPerKilowatt, 0.0);
}

void TestSizing::notes_data()
{
    QTest::addColumn<RoomType>("type");
    QTest::addColumn<double>("watts");
    QTest::addColumn<double>("area");
    QTest::addColumn<double>("apertureShare");
    QTest::addColumn<double>("ventilationShare");
    QTest::addColumn<QList<int>>("kinds");
    const int above = static_cast<int>(NoteKind::AboveBand);
    const int below = static_cast<int>(NoteKind::BelowBand);
    const int share = static_cast<int>(NoteKind::ExtremeShare);
    const int small = static_cast<int>(NoteKind::BelowSeries);  // below 9,000 BTU/h = 2637 W
    // Office band 23..52 BTU/h per sq ft, about 72.5..164.0 W/m².
    QTest::newRow("office, typical") << RoomType::Office << 2000.0 << 20.0 << 0.0 << 0.0 << QList<int>{small};
    QTest::newRow("office, top of the band") << RoomType::Office << 3270.0 << 20.0 << 0.0 << 0.0 << QList<int>{};
    QTest::newRow("office, above") << RoomType::Office << 3300.0 << 20.0 << 0.0 << 0.0 << QList<int>{above};
    QTest::newRow("office, below") << RoomType::Office << 1400.0 << 20.0 << 0.0 << 0.0 << QList<int>{below, small};
    QTest::newRow("residential, low but typical") << RoomType::Residential << 1200.0 << 20.0 << 0.0 << 0.0 << QList<int>{small};
    QTest::newRow("public, 200 W/m² typical") << RoomType::PublicOffice << 4000.0 << 20.0 << 0.0 << 0.0 << QList<int>{};
    QTest::newRow("station, 200 W/m² above") << RoomType::Station << 4000.0 << 20.0 << 0.0 << 0.0 << QList<int>{above};
    QTest::newRow("unspecified, 200 W/m²") << RoomType::Unspecified << 4000.0 << 20.0 << 0.0 << 0.0 << QList<int>{};
    QTest::newRow("unspecified, 250 W/m²") << RoomType::Unspecified << 5000.0 << 20.0 << 0.0 << 0.0 << QList<int>{above};
    QTest::newRow("no floor area") << RoomType::Office << 2000.0 << 0.0 << 0.0 << 0.0
                                   << QList<int>{static_cast<int>(NoteKind::NoFloorArea), small};
    QTest::newRow("below the BTU/h series only") << RoomType::Unspecified << 2500.0 << 20.0 << 0.0 << 0.0
                                                 << QList<int>{small};
    QTest::newRow("at the smallest BTU/h unit") << RoomType::Unspecified << 2640.0 << 20.0 << 0.0 << 0.0
                                                << QList<int>{};
    QTest::newRow("no load") << RoomType::Office << 0.0 << 20.0 << 0.0 << 0.0
                             << QList<int>{static_cast<int>(NoteKind::NoLoad)};
    QTest::newRow("above the series") << RoomType::Office << 20000.0 << 150.0 << 0.0 << 0.0
                                      << QList<int>{static_cast<int>(NoteKind::AboveSeries)};
    QTest::newRow("aperture at 60 %") << RoomType::Office << 2000.0 << 20.0 << 0.6 << 0.0 << QList<int>{small};
    QTest::newRow("aperture above 60 %") << RoomType::Office << 2000.0 << 20.0 << 0.61 << 0.0 << QList<int>{small, share};
    QTest::newRow("ventilation above 60 %") << RoomType::Office << 2000.0 << 20.0 << 0.0 << 0.65 << QList<int>{small, share};
    QTest::newRow("everything at once") << RoomType::Office << 20000.0 << 20.0 << 0.9 << 0.0
                                        << QList<int>{above, static_cast<int>(NoteKind::AboveSeries), share};
}

void TestSizing::notes()
{
    QFETCH(RoomType, type);
    QFETCH(double, watts);
    QFETCH(double, area);
    QFETCH(double, apertureShare);
    QFETCH(double, ventilationShare);
    QFETCH(QList<int>, kinds);
    const LoadDetails d = room(watts, area, apertureShare, ventilationShare);
    const auto notes = plausibilityNotes(d, type, UnitSystem::International);
    QCOMPARE(kindsOf(notes), kinds);
    for (const PlausibilityNote &n : notes) {
        if (n.kind == NoteKind::ExtremeShare)
            QCOMPARE(n.row, apertureShare > 0.5 ? 9 : 15);  // aperture 3, or ventilation
    }
}

void TestSizing::noteTexts_data()
{
    QTest::addColumn<UnitSystem>("units");
    QTest::addColumn<QByteArray>("separator");
    QTest::addColumn<double>("watts");
    QTest::addColumn<double>("apertureShare");
    QTest::addColumn<QByteArray>("expected");
    QTest::newRow("above, watts")
        << UnitSystem::International << QByteArray(".") << 4000.0 << 0.0
        << QByteArray("The load per floor area, 200.0 W/m², is well above typical for an office (73 to 164 W/m²): "
                      "check glazing, people and appliances.");
    QTest::newRow("above, BTU/h, comma")
        << UnitSystem::American << QByteArray(",") << 4000.0 << 0.0
        << QByteArray("The load per floor area, 63,4 BTU/h per sq ft, is well above typical for an office (23 to 52 "
                      "BTU/h per sq ft): check glazing, people and appliances.");
    QTest::newRow("below")
        << UnitSystem::International << QByteArray(".") << 1000.0 << 0.0
        << QByteArray("The load per floor area, 50.0 W/m², is well below typical for an office (73 to 164 W/m²): "
                      "check that every surface, aperture and internal gain is entered.");
    QTest::newRow("below both series")
        << UnitSystem::International << QByteArray(".") << 550.0 << 0.0
        << QByteArray("The load is smaller than the smallest unit of the series: 2.0 kW is 3.6 times the load; "
                      "9,000 BTU/h is 4.8 times the load.");
    QTest::newRow("below the BTU/h series, American, comma")
        << UnitSystem::American << QByteArray(",") << 2500.0 << 0.0
        << QByteArray("The load is smaller than the smallest unit of the series: 9.000 BTU/h is 1,1 times the load.");
    QTest::newRow("share")
        << UnitSystem::International << QByteArray(".") << 2000.0 << 0.72
        << QByteArray("Aperture 3 gives 72 % of the total heat gain: check its size, quantity, product and shading.");
}

void TestSizing::noteTexts()
{
    QFETCH(UnitSystem, units);
    QFETCH(QByteArray, separator);
    QFETCH(double, watts);
    QFETCH(double, apertureShare);
    QFETCH(QByteArray, expected);
    const auto notes = plausibilityNotes(room(watts, 20.0, apertureShare), RoomType::Office, units,
                                         separator.toStdString());
    QByteArrayList texts;
    for (const PlausibilityNote &n : notes)
        texts << QByteArray::fromStdString(n.text);
    QVERIFY2(texts.contains(expected), texts.join('\n').constData());
}

void TestSizing::sizingLines_data()
{
    QTest::addColumn<UnitSystem>("units");
    QTest::addColumn<double>("watts");
    QTest::addColumn<double>("area");
    QTest::addColumn<QByteArrayList>("expected");
    QTest::newRow("International")
        << UnitSystem::International << 3000.0 << 25.0
        << QByteArrayList{"Total load: 3000.0 W = 3.00 kW = 10238.9 BTU/h = 0.85 tons",
                          "Next nominal room unit: metric series: 3.5 kW; BTU/h series: 12,000 BTU/h (3.5 kW)",
                          "Load per floor area: 120.0 W/m² (38.0 BTU/h per sq ft)",
                          "Floor area per capacity: 8.3 m² per kW (315 sq ft per ton)"};
    QTest::newRow("American")
        << UnitSystem::American << 3000.0 << 25.0
        << QByteArrayList{"Total load: 10238.9 BTU/h = 0.85 tons = 3000.0 W = 3.00 kW",
                          "Next nominal room unit: BTU/h series: 12,000 BTU/h; metric series: 3.5 kW (11,945 BTU/h)",
                          "Load per floor area: 38.0 BTU/h per sq ft (120.0 W/m²)",
                          "Floor area per capacity: 315 sq ft per ton (8.3 m² per kW)"};
    QTest::newRow("above the series, no area")
        << UnitSystem::International << 20000.0 << 0.0
        << QByteArrayList{"Total load: 20000.0 W = 20.00 kW = 68259.4 BTU/h = 5.69 tons",
                          "Next nominal room unit: metric series: above 16.0 kW; BTU/h series: above 60,000 BTU/h",
                          "Load per floor area: no floor area"};
    QTest::newRow("no load")
        << UnitSystem::International << 0.0 << 10.0
        << QByteArrayList{"Total load: 0.0 W = 0.00 kW = 0.0 BTU/h = 0.00 tons", "Next nominal room unit: none (no load)",
                          "Load per floor area: 0.0 W/m² (0.0 BTU/h per sq ft)"};
}

void TestSizing::sizingLines()
{
    QFETCH(UnitSystem, units);
    QFETCH(double, watts);
    QFETCH(double, area);
    QFETCH(QByteArrayList, expected);
    QByteArrayList actual;
    for (const std::string &l : kelvane::sizingLines(kelvane::equipmentSize(watts, area), units))
        actual << QByteArray::fromStdString(l);
    QCOMPARE(actual, expected);
}

void TestSizing::roomTypeKeys()
{
    for (const RoomTypeBand &b : roomTypeBands()) {
        QCOMPARE(roomTypeFromKey(b.key).value(), b.type);
        QVERIFY(b.low < b.high);
        QVERIFY(!b.source.empty());
    }
    QVERIFY(!roomTypeFromKey("Office"));
    QCOMPARE(&roomTypeBand(RoomType::Office), &roomTypeBands()[1]);
}

void TestSizing::apertureWithoutAPlace_data()
{
    QTest::addColumn<int16_t>("layout");
    QTest::addColumn<int16_t>("place");
    QTest::addColumn<QByteArray>("expected");  // empty: no note
    QTest::newRow("wall 5 of a rectangular room")
        << int16_t(0) << int16_t(4)
        << QByteArray("Aperture 3, \"Glazing\", is placed in Wall 5, a wall a rectangular room does not have: it "
                      "counts nothing. Choose a wall of this room or make the room L-shaped.");
    QTest::newRow("wall 6 of an L-shaped room") << int16_t(1) << int16_t(5) << QByteArray();
    QTest::newRow("wall 2") << int16_t(0) << int16_t(1) << QByteArray();
    QTest::newRow("a place outside the list")
        << int16_t(0) << int16_t(9) << QByteArray("Aperture 3, \"Glazing\", has no known place: it counts nothing. "
                                                  "Choose its wall.");
}

void TestSizing::apertureWithoutAPlace()
{
    QFETCH(int16_t, layout);
    QFETCH(int16_t, place);
    QFETCH(QByteArray, expected);
    test::Room room;
    if (layout == 1)
        room.lShape(8000, 6000, 5000, 2500);
    room.glaze(3, place, 1200, 1000, 2, 2.8, 0.6);
    LoadDetails d;
    Recalculate(room.record, room.caches, UnitSystem::International, ".", &d);
    const auto notes = plausibilityNotes(d, RoomType::Unspecified, UnitSystem::American);
    const auto note = std::find_if(notes.begin(), notes.end(),
                                   [](const PlausibilityNote &n) { return n.kind == NoteKind::ApertureNotInRoom; });
    if (expected.isEmpty()) {
        QVERIFY(note == notes.end());
        return;
    }
    QVERIFY(note != notes.end());
    QCOMPARE(QByteArray::fromStdString(note->text), expected);
    QCOMPARE(note->row, 9);  // the aperture's gains row
}

QTEST_APPLESS_MAIN(TestSizing)
#include "tst_sizing.moc"
