#include "units/refill.h"

#include "model/lists.h"
#include "units/controlwords.h"
#include "units/entry.h"

#include <array>
#include <string>

namespace kelvane {
namespace {

std::string indexed(std::string_view control, int index)
{
    std::string name(control);
    if (index >= 0) {
        name += '(';
        name += std::to_string(index);
        name += ')';
    }
    return name;
}

// A list can only show one of its entries; a check box only clear (0) or
// checked (1). A grayed third state is no answer to "Minimum Rate" or
// "Detailed", so 2 is refused like any other number.
class Checks {
public:
    void position(std::string_view control, int index, int value, std::size_t count)
    {
        if (m_error || (value >= 0 && static_cast<std::size_t>(value) < count))
            return;
        m_error = Error{0, notInListText(indexed(control, index), value, count)};
    }
    void checkBox(std::string_view control, int value)
    {
        if (m_error || value == 0 || value == 1)
            return;
        m_error = Error{0, notACheckStateText(control, value)};
    }
    const std::optional<Error> &error() const { return m_error; }

private:
    std::optional<Error> m_error;
};

// Every list position and check box state the refill sets, in the order it
// sets them, so the first bad one is the one reported.
std::optional<Error> invalidSetting(const ProjectRecord &r)
{
    Checks c;
    c.position("cboRoomConstr", -1, r.RoomConstr, kRoomConstructions.size());
    c.position("cboRoomLayout", -1, r.RoomLayout, kRoomLayouts.size());
    c.position("cboWallOrient", -1, r.WallOrient, kOrientations.size());
    for (int e = 0; e < kSurfaceCount; ++e)
        c.position("cboIntPos", e, r.IntPos[e], typeListFor(e).size());
    for (int a = kFirstAperture; a <= kLastAperture; ++a) {
        c.position("cboInstPlace", a, r.InstPlace[a], kInstallationPlaces.size());
        c.position("cboExtShade", a, r.ExtShade[a], kExteriorShadings.size());
        c.position("cboIntShade", a, r.IntShade[a], kInteriorShadings.size());
    }
    c.checkBox("chkSanNorm", r.SanNorm);
    c.position("cboRoomAmb", -1, r.RoomAmb, kVentilationKinds.size());
    c.position("cboUtopia", -1, r.Utopia, kHemispheres.size());
    c.position("cboCracks", -1, r.Cracks, kInfiltrationLevels.size());
    c.position("cboActivity", -1, r.Activity, kActivities.size());
    c.checkBox("chkMiscDet", r.MiscDet);
    return c.error();
}

// The numeric boxes in the order the refill sets them, looked up once.
struct RefillBoxes {
    const BoxSpec &height = box("txtWallHeight");
    const BoxSpec &wall12 = box("txtWallLength");
    const BoxSpec &wall34 = box("txtLWallLength");
    const BoxSpec &isolCount = box("txtIsolCount");
    const BoxSpec &intTemp = box("txtIntTemp");
    const BoxSpec &solarPercent = box("txtSolarPercent");
    const BoxSpec &apertHeight = box("txtApertHeight");
    const BoxSpec &apertWidth = box("txtApertWidth");
    const BoxSpec &fenNumber = box("txtFenNumber");
    const BoxSpec &shadePercent = box("txtShadePercent");
    // Regime, before the city and after it.
    std::array<const BoxSpec *, 3> regimeBeforeCity = {&box("txtRoomHum"), &box("txtVentRate"), &box("txtVentHum")};
    std::array<const BoxSpec *, 9> regimeAfterCity = {
        &box("txtPeople"), &box("txtElectric"), &box("txtMiscGains"), &box("txtSafety"), &box("txtRoomTemp"),
        &box("txtVentTemp"), &box("txtGroundTemp"), &box("txtSanNorm"), &box("txtNonelectric")};

    static const BoxSpec &box(std::string_view control) { return *findBox(control); }
};

const RefillBoxes &refillBoxes()
{
    static const RefillBoxes boxes;
    return boxes;
}

// The screens' handling of every setting, reduced to what reaches the
// record and the caches.
class Refill {
public:
    Refill(Session &session, const ReferenceCatalog &catalog)
        : m_record(session.record), m_caches(session.caches), m_units(session.units), m_catalog(catalog),
          m_boxes(refillBoxes())
    {
    }

    void run()
    {
        // Enclosures. Selecting the layout copies walls 1 and 2 into 3 and
        // 4 in a rectangular room, but from whatever the boxes held before;
        // setting the wall 1 and 2 boxes right after copies again from the
        // record, so only that second copy shows in the result.
        const RefillBoxes &b = m_boxes;
        set(b.height, -1);
        set(b.wall12, 1);
        set(b.wall12, 2);
        set(b.wall34, 3);
        set(b.wall34, 4);
        for (int e = 0; e < kSurfaceCount; ++e) {
            m_caches.IsolData[e] = insulation(m_record.IsolName[e].trimmedUtf8());
            set(b.isolCount, e);
            set(b.intTemp, e);
        }
        for (int e = 0; e <= kCeiling; ++e)
            set(b.solarPercent, e);

        // Fenestration.
        for (int a = kFirstAperture; a <= kLastAperture; ++a) {
            m_caches.FenData[a] = fenestration(m_record.FenName[a].trimmedUtf8());
            set(b.apertHeight, a);
            set(b.apertWidth, a);
            set(b.fenNumber, a);
            set(b.shadePercent, a);
        }

        // Regime. The city goes before the hemisphere: with "(default
        // parameters)" selecting the hemisphere sets the climate, with a
        // city it leaves the city's climate alone.
        for (const BoxSpec *box : b.regimeBeforeCity)
            set(*box, -1);
        const std::optional<CityItem> city = cityOf(m_record.CityName.trimmedUtf8());
        m_caches.CityData = city ? *city : kHemisphereClimates[static_cast<std::size_t>(m_record.Utopia)].climate;
        m_caches.missingCity = city ? std::string() : m_record.CityName.trimmedUtf8();
        for (const BoxSpec *box : b.regimeAfterCity)
            set(*box, -1);

        // The Report screen's free texts are set without their trailing
        // spaces and stored padded again: the bytes do not change.
    }

private:
    // The program writes the stored value into the box; the box's edit
    // handling then stores what the text says.
    void set(const BoxSpec &box, int index)
    {
        edit(box, index, shownText(fieldValue(m_record, box.field, index), box.quantity, m_units));
    }

    // The numeric-entry handling of one change of a box's text.
    void edit(const BoxSpec &box, int index, const std::string &text)
    {
        const std::optional<int32_t> value = storedFromText(text, box.quantity, m_units);
        if (!value) {
            edit(box, index, std::string());  // emptied; the empty text stores 0
            return;
        }
        fieldRef(m_record, box.field, index) = *value;
        if (box.field != Field::WallLength)
            return;

        // A wall 1 or 2 edit runs the wall 3 or 4 box's handling with the
        // same text in a rectangular room; a derived wall 5 or 6 length
        // that overflows empties the box being edited.
        const bool longWall = index <= 2;
        if (const int mirrored = mirroredWall(m_record.RoomLayout, index))
            edit(m_boxes.wall34, mirrored, text);
        const int derivedWall = longWall ? index + 4 : index + 2;
        if (!derivedWallLength(m_record, derivedWall) && !text.empty())
            edit(box, index, std::string());
    }

    IsolItem insulation(const std::string &name) const
    {
        return chosenInsulation(name, [this](std::string_view n) { return m_catalog.insulation(n); });
    }

    FenItem fenestration(const std::string &name) const
    {
        return chosenFenestration(name, [this](std::string_view n) { return m_catalog.fenestration(n); });
    }

    std::optional<CityItem> cityOf(const std::string &name) const
    {
        return chosenCity(name, [this](std::string_view n) { return m_catalog.city(n); });
    }

    ProjectRecord &m_record;
    ReferenceCaches &m_caches;
    UnitSystem m_units;
    const ReferenceCatalog &m_catalog;
    const RefillBoxes &m_boxes;
};

} // namespace

Status refillRecord(Session &session, const ReferenceCatalog &catalog)
{
    if (std::optional<Error> error = invalidSetting(session.record))
        return *error;
    Refill(session, catalog).run();
    session.markUnchanged();
    return success();
}

} // namespace kelvane
