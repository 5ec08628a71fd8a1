// What drives the load: every step and measure against two full
// recalculations made here, the steps' sizes, and the inputs that must
// have no entry.

#include "common/testbase.h"
#include "engine/loaddrivers.h"
#include "engine/loadsummary.h"
#include "engine/split.h"
#include "units/entry.h"
#include "busyproject.h"
#include "enginefixture.h"

#include <QTest>

#include <cmath>
#include <functional>

using namespace kelvane;

Q_DECLARE_METATYPE(kelvane::UnitSystem)

class TestLoadDrivers : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init() { kelvane::test::failOnUnexpectedWarnings(); }

    void entriesAreRecalculations_data();
    void entriesAreRecalculations();
    void steps_data();
    void steps();
    void noEntry_data();
    void noEntry();
    void measures();
    void signedFigures();
};

namespace {

struct Case {
    ProjectRecord record;
    ReferenceCaches caches;
};

Case busy()
{
    const auto b = test::busyProject();
    return {b.record, b.caches};
}

Case plainRoom()
{
    test::Room room;
    room.glaze(1, 2, 1500, 1200, 2, 2.8, 0.6);
    room.glaze(2, 0, 1000, 800, 1, 1.8, 0.4);
    room.record.ExtShade[2] = 1;  // opaque shade
    room.record.ShadePercent[2] = 50;
    room.insulate(kCeiling, 100, 0.04, 1);
    room.record.People = 3;
    room.record.Electric = 400;
    room.record.Safety = 10;
    return {room.record, room.caches};
}

Case summaryRoom()
{
    test::Room room;
    room.glaze(3, 1, 2000, 2000, 1, 5.7, 0.8);
    room.record.MiscDet = 0;
    room.record.MiscGains = 20;
    room.record.RoomAmb = 1;
    room.record.VentTemp = 18;
    room.record.VentHum = 60;
    room.record.VentRate = 2;
    room.record.IntPos[kFloor] = 2;  // on the ground
    room.record.GroundTemp = 20;
    return {room.record, room.caches};
}

ProductCandidates products()
{
    ProductCandidates p;
    p.fenestrations = {{"Clear", 2.8, 0.75}, {"Tinted", 2.7, 0.45}, {"Reflective", 2.9, 0.30},
                       {"Triple", 0.9, 0.25}, {"Low-E", 1.8, 0.35}, {"Bronze", 2.0, 0.50}};
    p.insulations = {{"Wool 50", 50, 0.040}, {"Wool 100", 100, 0.040}, {"Wool 150", 150, 0.040},
                     {"Foam 150", 150, 0.025}};
    return p;
}

// The record with one control set, made here the plain way: a box
// stores its value (a wall 1 or 2 length in a rectangular room goes to
// wall 3 or 4 as well), a list its position, a product its name and
// figures.
Case changed(Case c, const ControlSetting &s, const ProductCandidates &candidates)
{
    const QString name = QString::fromStdString(s.control);
    const int open = name.indexOf(u'(');
    const QString base = open < 0 ? name : name.left(open);
    const int index = open < 0 ? -1 : name.mid(open + 1).chopped(1).toInt();
    const auto i = static_cast<std::size_t>(std::max(index, 0));
    ProjectRecord &r = c.record;
    if (s.kind == ControlSetting::Kind::Text) {
        const auto box = findControl(s.control);
        if (!box)
            qFatal("no box %s", s.control.c_str());
        fieldRef(r, box->box->field, box->index) = s.value;
        if (base == u"txtWallLength" && r.RoomLayout == 0)
            r.WallLength[i + 2] = s.value;
    } else if (s.kind == ControlSetting::Kind::Position) {
        const auto v = static_cast<int16_t>(s.value);
        if (base == u"cboRoomConstr") r.RoomConstr = v;
        else if (base == u"cboWallOrient") r.WallOrient = v;
        else if (base == u"cboExtShade") r.ExtShade[i] = v;
        else if (base == u"cboIntShade") r.IntShade[i] = v;
        else if (base == u"cboIntPos") r.IntPos[i] = v;
        else if (base == u"cboCracks") r.Cracks = v;
        else if (base == u"cboActivity") r.Activity = v;
        else qFatal("no list %s", s.control.c_str());
    } else {
        if (base == u"cboFenName") {
            r.FenName[i].assign(s.text);
            for (const FenItem &f : candidates.fenestrations)
                if (f.entry == s.text)
                    c.caches.FenData[i] = f;
        } else {
            r.IsolName[i].assign(s.text);
            for (const IsolItem &f : candidates.insulations)
                if (f.entry == s.text)
                    c.caches.IsolData[i] = f;
        }
    }
    return c;
}

double total(const Case &c)
{
    LoadDetails d;
    Recalculate(c.record, c.caches, UnitSystem::International, ".", &d);
    return d.summary.totalLoad;
}

double sensible(const Case &c)
{
    LoadDetails d;
    Recalculate(c.record, c.caches, UnitSystem::International, ".", &d);
    return loadSplit(d).sensible;
}

bool near(double a, double b, double scale)
{
    return std::abs(a - b) <= 1e-9 * std::max(1.0, std::abs(scale));
}

const SensitivityEntry *entry(const DriversAnalysis &a, const std::string &label)
{
    for (const SensitivityEntry &e : a.sensitivity)
        if (e.label == label)
            return &e;
    return nullptr;
}

} // namespace

void TestLoadDrivers::entriesAreRecalculations_data()
{
    QTest::addColumn<int>("room");
    QTest::addColumn<UnitSystem>("units");
    QTest::newRow("busy L-shaped, International") << 0 << UnitSystem::International;
    QTest::newRow("busy L-shaped, American") << 0 << UnitSystem::American;
    QTest::newRow("plain rectangular") << 1 << UnitSystem::International;
    QTest::newRow("summary gains, forced air, American") << 2 << UnitSystem::American;
}

void TestLoadDrivers::entriesAreRecalculations()
{
    QFETCH(int, room);
    QFETCH(UnitSystem, units);
    const Case c = room == 0 ? busy() : room == 1 ? plainRoom() : summaryRoom();
    const ProductCandidates candidates = products();
    const DriversAnalysis a = analyseDrivers(c.record, c.caches, units, candidates);
    const double base = total(c);
    const double baseSensible = sensible(c);
    QCOMPARE(a.total, base);
    QCOMPARE(a.sensible, baseSensible);
    QVERIFY(a.sensitivity.size() > 10);

    double previous = INFINITY;
    for (const SensitivityEntry &e : a.sensitivity) {
        QVERIFY2(e.effect() <= previous, e.label.c_str());
        previous = e.effect();
        for (const auto &step : {e.down, e.up}) {
            if (!step)
                continue;
            const Case after = changed(c, step->setting, candidates);
            const std::string what = e.label + " to " + step->valueText;
            QVERIFY2(near(step->change, total(after) - base, base), what.c_str());
            QVERIFY2(near(step->sensibleChange, sensible(after) - baseSensible, base), what.c_str());
            // What the box is set to is what it stores.
            if (step->setting.kind == ControlSetting::Kind::Text) {
                const auto box = findControl(step->setting.control);
                QCOMPARE(storedFromText(step->setting.text, box->box->quantity, units), step->setting.value);
            }
        }
    }

    QVERIFY(!a.measures.empty());
    previous = INFINITY;
    for (const Measure &m : a.measures) {
        QVERIFY2(m.saving > 0.0 && m.saving <= previous, m.label.c_str());
        previous = m.saving;
        Case after = c;
        for (const ControlSetting &s : m.settings)
            after = changed(after, s, candidates);
        QVERIFY2(near(base - total(after), m.saving, base), m.label.c_str());
        QVERIFY2(near(baseSensible - sensible(after), m.sensibleSaving, base), m.label.c_str());
        QVERIFY(std::abs(m.savingPercent - m.saving / base * 100.0) < 1e-9);
    }
}

void TestLoadDrivers::steps_data()
{
    QTest::addColumn<UnitSystem>("units");
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("down");
    QTest::addColumn<QString>("up");
    QTest::addColumn<QString>("step");

    const auto si = UnitSystem::International;
    const auto us = UnitSystem::American;
    QTest::newRow("height 10 %") << si << "Room height" << "2700 mm" << "3300 mm" << "±10 %";
    QTest::newRow("height 10 % of inches") << us << "Room height" << "106 in" << "130 in" << "±10 %";
    QTest::newRow("wall 4 up to wall 2") << si << "Wall 4 length" << "2700 mm" << "3300 mm" << "±10 %";
    QTest::newRow("set point 1 °C") << si << "Set point" << "23 °C" << "25 °C" << "±1 °C";
    QTest::newRow("set point 2 °F") << us << "Set point" << "73 °F" << "77 °F" << "±2 °F";
    QTest::newRow("layers") << si << "Ceiling insulation layers" << "" << "2" << "±1";
    QTest::newRow("quantity") << si << "Aperture 1 quantity" << "1" << "3" << "±1";
    QTest::newRow("orientation 45° both ways") << si << "Wall 1 orientation" << "North-East" << "South-East"
                                                << "±45°";
    QTest::newRow("construction at the end of its list") << si << "Construction" << "Average" << "" << "next list entry";
    QTest::newRow("shading neighbours") << si << "Aperture 2 exterior shading" << "(none)"
                                        << "Awning (light fabric)" << "next list entry";
    QTest::newRow("humidity points") << si << "Room humidity" << "45 %" << "55 %" << "±5 points";
    QTest::newRow("people") << si << "People" << "5" << "7" << "±1";
    QTest::newRow("safety") << si << "Safety factor" << "10 %" << "20 %" << "±5 points";
}

void TestLoadDrivers::steps()
{
    QFETCH(UnitSystem, units);
    QFETCH(QString, label);
    QFETCH(QString, down);
    QFETCH(QString, up);
    QFETCH(QString, step);
    const Case c = busy();
    const DriversAnalysis a = analyseDrivers(c.record, c.caches, units, products());
    const SensitivityEntry *e = entry(a, label.toStdString());
    QVERIFY2(e, qPrintable(label));
    QCOMPARE(QString::fromStdString(e->down ? e->down->valueText : std::string()), down);
    QCOMPARE(QString::fromStdString(e->up ? e->up->valueText : std::string()), up);
    QCOMPARE(QString::fromStdString(e->stepText), step);
}

void TestLoadDrivers::noEntry_data()
{
    QTest::addColumn<std::function<void(Case &)>>("change");
    QTest::addColumn<QString>("label");

    QTest::newRow("aperture without product")
        << std::function<void(Case &)>([](Case &c) { c.caches.FenData[2] = {}; c.record.FenName[2].assign("(none)"); })
        << "Aperture 2 width";
    QTest::newRow("aperture on wall 5 of a rectangular room") << std::function<void(Case &)>([](Case &c) {
        c.record.RoomLayout = 0;
        c.record.WallLength[3] = c.record.WallLength[1];
        c.record.WallLength[4] = c.record.WallLength[2];
    }) << "Aperture 5 height";
    QTest::newRow("wall 3 of a rectangular room")
        << std::function<void(Case &)>([](Case &c) { c.record.RoomLayout = 0; }) << "Wall 3 length";
    QTest::newRow("walls 5 and 6 of a rectangular room")
        << std::function<void(Case &)>([](Case &c) { c.record.RoomLayout = 0; }) << "Walls 5 and 6 sun share";
    QTest::newRow("opacity without an opaque shade")
        << std::function<void(Case &)>([](Case &c) { c.record.ExtShade[2] = 0; }) << "Aperture 2 opacity";
    QTest::newRow("insulation layers without insulation") << std::function<void(Case &)>([](Case &c) {
        c.caches.IsolData[1] = {};
        c.record.IsolName[1].assign("(none)");
    }) << "Wall 1 insulation layers";
    QTest::newRow("sun share of an internal wall")
        << std::function<void(Case &)>([](Case &) {}) << "Wall 3 sun share";
    QTest::newRow("adjacent temperature of an external wall")
        << std::function<void(Case &)>([](Case &) {}) << "Wall 1 adjacent temperature";
    QTest::newRow("people in summary gains")
        << std::function<void(Case &)>([](Case &c) { c.record.MiscDet = 0; }) << "People";
    QTest::newRow("supply air of natural ventilation")
        << std::function<void(Case &)>([](Case &) {}) << "Supply air temperature";
    QTest::newRow("outside air per person at 0: 10 % of nothing")
        << std::function<void(Case &)>([](Case &c) { c.record.SanNormRate = 0; }) << "Outside air per person";
    QTest::newRow("appliances at 0") << std::function<void(Case &)>([](Case &c) { c.record.Electric = 0; })
                                     << "Appliances";
}

void TestLoadDrivers::noEntry()
{
    QFETCH(std::function<void(Case &)>, change);
    QFETCH(QString, label);
    Case c = busy();
    change(c);
    const DriversAnalysis a = analyseDrivers(c.record, c.caches, UnitSystem::International, products());
    QVERIFY2(!entry(a, label.toStdString()), qPrintable(label));
}

void TestLoadDrivers::measures()
{
    const Case c = busy();
    const DriversAnalysis a = analyseDrivers(c.record, c.caches, UnitSystem::International, products());
    auto find = [&](const std::string &label) -> const Measure * {
        for (const Measure &m : a.measures)
            if (m.label == label)
                return &m;
        return nullptr;
    };
    // Aperture 1 (U 2.8, SHGC 0.6): Reflective (2.9, 0.30) beats Tinted
    // (2.7, 0.45); Triple's U is not similar.
    const Measure *glazing = find("Aperture 1: Reflective (SHGC 0.300)");
    QVERIFY(glazing);
    QCOMPARE(glazing->settings.size(), std::size_t(1));
    QCOMPARE(glazing->settings[0].control, std::string("cboFenName(1)"));
    // Aperture 3 sits in the internal wall 3: no sun, no glazing measure.
    for (const Measure &m : a.measures)
        QVERIFY2(m.label.rfind("Aperture 3:", 0) != 0, m.label.c_str());
    QVERIFY(find("Set point 25 °C"));
    // Walls 5 and 6 have 50 mm of a 0.035 product: no same material
    // thicker, so one more layer.
    QVERIFY(find("Walls 5 and 6: one more insulation layer"));
    // Wall 2 is dark: medium is one step lighter.
    QVERIFY(find("Wall 2: External (medium)"));
    // Average air leakage tightens to low.
    QVERIFY(find("Low Air Leakage Through Room Envelope"));
}

void TestLoadDrivers::signedFigures()
{
    QCOMPARE(signedFigure(12.34, UnitSystem::International), std::string("+12.3"));
    QCOMPARE(signedFigure(-12.35, UnitSystem::International, ","), std::string("-12,4"));
    QCOMPARE(signedFigure(0.01, UnitSystem::International), std::string("0.0"));
    QCOMPARE(signedFigure(-0.01, UnitSystem::International), std::string("0.0"));
    QCOMPARE(signedFigure(29.3, UnitSystem::American), std::string("+100.0"));
}

QTEST_GUILESS_MAIN(TestLoadDrivers)
#include "tst_loaddrivers.moc"
