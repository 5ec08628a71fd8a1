// Refilling the three input screens from a record, as the main window
// does after New, Open and a switch of units: what the boxes show, what
// they store back, and that the screens and the refill without screens
// (units/refill.h, used by the command-line tool) agree on the result.

#include "screenharness.h"

#include "screens/numericbox.h"
#include "units/refill.h"

#include <climits>

using namespace kelvane;
using namespace kelvane::test;

// These declarations let ProjectRecord and UnitSystem serve as QTest data columns and be read back
// with QFETCH.
Q_DECLARE_METATYPE(kelvane::UnitSystem)
Q_DECLARE_METATYPE(kelvane::ProjectRecord)

namespace {

// A project that reaches every rule of the refill: an L-shaped room whose
// short walls read as a few inches, products missing from the lists and
// names that differ only in case, values outside the screens' bounds.
ProjectRecord busyProject()
{
    ProjectRecord r = defaultProject();
    r.RoomLayout = kLShaped;
    r.RoomConstr = 2;
    r.WallOrient = 7;
    r.WallHeight = 2750;
    r.WallLength = {0, 7000, 5000, 1000, 4999};
    // There is one name per surface. Entry 3 differs from entry 0 only in case, and "Polystyrene
    // 100" appears twice.
    const char *const insulation[] = {"Mineral wool 50", "Polystyrene 100", "Cork 40", "mineral wool 50",
                                      "Twenty characters ab", "(none)", "Polystyrene 100"};
    // IsolCount runs 1, 2, 3…, IntPos cycles 0, 1, 2, and IntTemp runs 20, 21, 22… across the
    // surfaces.
    for (int e = 0; e < kSurfaceCount; ++e) {
        r.IsolName[e].assign(insulation[e]);
        r.IsolCount[e] = e + 1;
        r.IntPos[e] = static_cast<int16_t>(e % 3);
        r.IntTemp[e] = 20 + e;
    }
    r.SolarPercent = {10, 20, 30, 40, 50, 60};
    // The array is indexed by aperture number. "single clear" differs from "Single clear" only in
    // case, and "Gone" is a name the lists lack.
    const char *const products[] = {"", "Single clear", "Film 005", "Film 010", "Gone", "(none)",
                                    "single clear", "Single clear", "(none)"};
    for (int a = kFirstAperture; a <= kLastAperture; ++a) {
        r.FenName[a].assign(products[a]);
        // InstPlace is a−1 capped at 6, so aperture 8 gets 6. Aperture 2 gets a height of 203, a
        // width of 74, a count of 2, outside shade 1 and inside shade 2.
        r.InstPlace[a] = static_cast<int16_t>(a - 1 > 6 ? 6 : a - 1);
        r.ApertHeight[a] = 100 * a + 3;
        r.ApertWidth[a] = 37 * a;
        r.FenNumber[a] = a;
        r.ExtShade[a] = static_cast<int16_t>(a - 1);
        // 250 per cent is kept out of range on purpose. outOfRangeValuesAreShownUnchanged expects
        // it shown as "250 %" and stored unchanged.
        r.ShadePercent[a] = 250;
        r.IntShade[a] = static_cast<int16_t>(a % 5);
    }
    // 90 °C is likewise beyond the screen's bounds, and it must survive the refill as it is.
    r.RoomTemp = 90;
    r.RoomHum = 55;
    r.VentRate = 3;
    r.SanNorm = 1;
    r.RoomAmb = 1;
    r.VentTemp = 31;
    r.VentHum = 65;
    r.GroundTemp = 12;
    r.CityName.assign("Sydney, Australia");
    r.Utopia = 1;
    r.Cracks = 2;
    r.People = 12;
    r.Activity = 1;
    r.SanNormRate = 21;
    r.Electric = 1500;
    r.Nonelectric = 10;
    r.MiscGains = 15;
    r.MiscDet = 0;
    r.Safety = 10;
    return r;
}

// Compares what each refill looked up: the entry, thickness and htk of every surface's insulation,
// the entry, u and shgc of every aperture's product, and the city's latitude, temperature and
// humidity. The insulation loop takes its size from the screens' caches.
void compareCaches(const ReferenceCaches &screens, const ReferenceCaches &headless)
{
    for (std::size_t e = 0; e < screens.IsolData.size(); ++e) {
        QCOMPARE(screens.IsolData[e].entry, headless.IsolData[e].entry);
        QCOMPARE(screens.IsolData[e].thickness, headless.IsolData[e].thickness);
        QCOMPARE(screens.IsolData[e].htk, headless.IsolData[e].htk);
    }
    for (std::size_t a = kFirstAperture; a <= kLastAperture; ++a) {
        QCOMPARE(screens.FenData[a].entry, headless.FenData[a].entry);
        QCOMPARE(screens.FenData[a].u, headless.FenData[a].u);
        QCOMPARE(screens.FenData[a].shgc, headless.FenData[a].shgc);
    }
    QCOMPARE(screens.CityData.latitude, headless.CityData.latitude);
    QCOMPARE(screens.CityData.temperature, headless.CityData.temperature);
    QCOMPARE(screens.CityData.humidity, headless.CityData.humidity);
}

} // namespace

class TestScreenRefill : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init();
    void unitSwitch_data();
    void unitSwitch();
    void outOfRangeValuesAreShownUnchanged();
    void screensAgreeWithTheRefillWithoutScreens_data();
    void screensAgreeWithTheRefillWithoutScreens();

private:
    NumericBox *box(QWidget *screen, const QString &name) { return control<NumericBox>(screen, name); }

    // Built on the first init and reset before every test function.
    std::unique_ptr<ScreenHarness> m_h;
};

void TestScreenRefill::init()
{
    failOnUnexpectedWarnings();
    if (!m_h)
        m_h = std::make_unique<ScreenHarness>();
    m_h->reset();
}

// Columns: the value stored before, the text shown in American units, the value then stored back,
// and the text shown after switching back. For example, 2000 mm shows as 79 in, and 79 × 25.4 =
// 2006.6 stores as 2007. 1000 kJ/h shows as 948 BTU/h, which converts back to 1000, so that value
// survives.
void TestScreenRefill::unitSwitch_data()
{
    QTest::addColumn<QString>("control");
    QTest::addColumn<int>("before");
    QTest::addColumn<QString>("american");
    QTest::addColumn<int>("restored");
    QTest::addColumn<QString>("international");

    QTest::newRow("height") << "txtWallHeight" << 2000 << "79 in" << 2007 << "2007 mm";
    QTest::newRow("air rate per person") << "txtSanNorm" << 21 << "12 cu.ft/min" << 20 << "20 cu.m/h";
    QTest::newRow("air rate that survives") << "txtSanNorm" << 20 << "12 cu.ft/min" << 20 << "20 cu.m/h";
    QTest::newRow("small misc. gain") << "txtNonelectric" << 10 << "9 BTU/h" << 9 << "9 kJ/h";
    QTest::newRow("misc. gain that survives") << "txtNonelectric" << 1000 << "948 BTU/h" << 1000 << "1000 kJ/h";
    QTest::newRow("24 C") << "txtRoomTemp" << 24 << "75 °F" << 24 << "24 °C";
    QTest::newRow("25 C") << "txtRoomTemp" << 25 << "77 °F" << 25 << "25 °C";
    QTest::newRow("appliances") << "txtElectric" << 1500 << "1500 W" << 1500 << "1500 W";
}

void TestScreenRefill::unitSwitch()
{
    QFETCH(QString, control);
    QFETCH(int, before);
    QFETCH(QString, american);
    QFETCH(int, restored);
    QFETCH(QString, international);

    // findControl maps the control name to its field and index, and fieldRef writes the starting
    // value straight into the record, bypassing the screen.
    const auto ref = findControl(control.toStdString());
    fieldRef(m_h->record(), ref->box->field, ref->index) = before;
    QVERIFY(m_h->refill().ok());
    // Takes the box from frm1 if frm1 has a control of that name, otherwise from frm3. Every row
    // names a control on one of these two screens.
    NumericBox *b = box(m_h->frm1->findChild<NumericBox *>(control) ? static_cast<QWidget *>(m_h->frm1.get())
                                                                      : m_h->frm3.get(),
                        control);

    m_h->session.units = UnitSystem::American;
    QVERIFY(m_h->refill().ok());
    QCOMPARE(b->text(), american);
    // The value changed by the American refill is checked again after switching back, because
    // International units keep it: the rounding loss is not undone.
    QCOMPARE(fieldValue(m_h->record(), ref->box->field, ref->index), restored);

    m_h->session.units = UnitSystem::International;
    QVERIFY(m_h->refill().ok());
    QCOMPARE(b->text(), international);
    QCOMPARE(fieldValue(m_h->record(), ref->box->field, ref->index), restored);
}

// Out-of-range stored values are shown as they are and left in the record, not clamped to the
// screens' bounds.
void TestScreenRefill::outOfRangeValuesAreShownUnchanged()
{
    m_h->record() = busyProject();
    QVERIFY(m_h->refill().ok());
    QCOMPARE(box(m_h->frm3.get(), QStringLiteral("txtRoomTemp"))->text(), QStringLiteral("90 °C"));
    QCOMPARE(m_h->record().RoomTemp, 90);
    QCOMPARE(box(m_h->frm2.get(), QStringLiteral("txtShadePercent(2)"))->text(), QStringLiteral("250 %"));
    QCOMPARE(m_h->record().ShadePercent[2], 250);
}

// The rows cover both unit systems, a default-constructed record, a rectangular room whose walls 3
// and 4 differ, the busy project in both layouts, and wall lengths at INT32_MAX, at −5 and at
// INT32_MIN.
void TestScreenRefill::screensAgreeWithTheRefillWithoutScreens_data()
{
    QTest::addColumn<ProjectRecord>("record");
    QTest::addColumn<UnitSystem>("units");

    ProjectRecord rectangularWithShortWalls = defaultProject();
    rectangularWithShortWalls.WallLength = {0, 3000, 2500, 9000, 100};
    ProjectRecord overflowingWall = busyProject();
    overflowingWall.WallLength = {0, 2147483647, 3000, -5, 1000};
    // Emptying wall 1 does not cure this one: 0 - INT32_MIN overflows too.
    ProjectRecord overflowingEmptyWall = busyProject();
    overflowingEmptyWall.WallLength = {0, 5, 3000, INT32_MIN, 1000};
    ProjectRecord rectangularBusy = busyProject();
    rectangularBusy.RoomLayout = kRectangular;

    QTest::newRow("new project") << defaultProject() << UnitSystem::International;
    QTest::newRow("new project, American") << defaultProject() << UnitSystem::American;
    QTest::newRow("record before the first reset") << ProjectRecord{} << UnitSystem::International;
    QTest::newRow("rectangular, walls 3 and 4 differ") << rectangularWithShortWalls << UnitSystem::International;
    QTest::newRow("busy L-shaped room") << busyProject() << UnitSystem::International;
    QTest::newRow("busy L-shaped room, American") << busyProject() << UnitSystem::American;
    QTest::newRow("busy rectangular room, American") << rectangularBusy << UnitSystem::American;
    QTest::newRow("wall 5 overflows") << overflowingWall << UnitSystem::International;
    QTest::newRow("wall 5 overflows with wall 1 empty") << overflowingEmptyWall << UnitSystem::International;
}

void TestScreenRefill::screensAgreeWithTheRefillWithoutScreens()
{
    QFETCH(ProjectRecord, record);
    QFETCH(UnitSystem, units);

    Session headless;
    headless.record = record;
    headless.units = units;
    // The refill without screens runs on its own copy of the record and uses a ListCatalog built
    // from the harness's own lists, so both refills look names up in the same data.
    QVERIFY(refillRecord(headless, ListCatalog(m_h->isol, m_h->fen, m_h->city)).ok());

    m_h->session.units = units;
    m_h->record() = record;
    QVERIFY(m_h->refill().ok());

    // After both refills the records must be equal, their caches must match, and the screens must
    // have shown no prompt.
    QVERIFY(m_h->record() == headless.record);
    compareCaches(m_h->session.caches, headless.caches);
    QVERIFY(m_h->prompts.shown().empty());
}

QTEST_MAIN(TestScreenRefill)
#include "tst_screenrefill.moc"
