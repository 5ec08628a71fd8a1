/*
 * Holds the tables of the numeric boxes and of the fixed lists and check boxes of the Enclosures,
 * Fenestration and Regime screens, and builds from them the sequence of steps in which a refill
 * writes those controls. Each RefillStep points at its control's row in one of the two tables, or,
 * for a reference list, carries only a NameField. OrderBuilder checks in debug builds that each
 * named control has a row and that the step's index fits that row's range. refillOrder builds the
 * sequence on its first call and keeps it; the tables and steps have static storage, so the
 * pointers and views they hand out stay valid.
 */
#include "units/screencontrols.h"

#include <array>
#include <cassert>
#include <charconv>
#include <vector>

namespace kelvane {
namespace {

// The upper bound of boxes that have no bound of their own; it fits an int32_t.
constexpr int32_t kMaxEntry = 999999999;

// Every numeric box of frm1 (Enclosures), frm2 (Fenestration) and frm3
// (Regime): control, field, quantity, bounds in the stored unit, indexes.
constexpr std::array<BoxSpec, 22> kBoxes = {{
    // frm1
    {"txtWallHeight", Field::WallHeight, Quantity::Length, 2000, kMaxEntry, -1, -1, "Height"},
    {"txtWallLength", Field::WallLength, Quantity::Length, 2000, kMaxEntry, 1, 2, "Length",
     CrossBound::AtLeastWallPlus2},
    {"txtLWallLength", Field::WallLength, Quantity::Length, 1000, kMaxEntry, 3, 4, "Length",
     CrossBound::AtMostWallMinus2},
    {"txtIsolCount", Field::IsolCount, Quantity::Count, 1, kMaxEntry, 0, 6, "Number of Insulation Layers"},
    {"txtIntTemp", Field::IntTemp, Quantity::Temperature, 0, 50, 0, 6, "Adjacent Room Temperature"},
    {"txtSolarPercent", Field::SolarPercent, Quantity::Percentage, 0, 100, 0, 5, "Solar Radiation Percentage"},
    // frm2
    {"txtApertHeight", Field::ApertHeight, Quantity::Length, 25, kMaxEntry, 1, 8, "Aperture Height"},
    {"txtApertWidth", Field::ApertWidth, Quantity::Length, 25, kMaxEntry, 1, 8, "Aperture Width"},
    {"txtFenNumber", Field::FenNumber, Quantity::Count, 1, kMaxEntry, 1, 8, "Total Quantity"},
    {"txtShadePercent", Field::ShadePercent, Quantity::Percentage, 1, 100, 1, 8, "Opacity Percentage"},
    // frm3
    {"txtRoomTemp", Field::RoomTemp, Quantity::Temperature, 0, 40, -1, -1, "Room Space Air Temperature Setpoint"},
    {"txtRoomHum", Field::RoomHum, Quantity::Percentage, 0, 100, -1, -1, "Room Space Air Relative Humidity"},
    {"txtVentRate", Field::VentRate, Quantity::ExchangeRate, 0, kMaxEntry, -1, -1,
     "Room Volume Ventilation Air Exchange Rate"},
    {"txtVentTemp", Field::VentTemp, Quantity::Temperature, 0, 50, -1, -1, "Room Volume Ventilation Air Temperature"},
    {"txtVentHum", Field::VentHum, Quantity::Percentage, 0, 100, -1, -1,
     "Room Volume Ventilation Air Relative Humidity"},
    {"txtGroundTemp", Field::GroundTemp, Quantity::Temperature, 0, 50, -1, -1,
     "Temperature of Ground under Room Floor"},
    {"txtPeople", Field::People, Quantity::Count, 0, kMaxEntry, -1, -1,
     "Number of People Appearing Inside at One Time"},
    {"txtSanNorm", Field::SanNormRate, Quantity::OutsideAirRate, 0, kMaxEntry, -1, -1,
     "Minimum Rate of Outside Air Supply per Person"},
    {"txtElectric", Field::Electric, Quantity::Power, 0, kMaxEntry, -1, -1,
     "Daily Average Total Power of Electric Appliances"},
    {"txtNonelectric", Field::Nonelectric, Quantity::MiscHeatGain, 0, kMaxEntry, -1, -1,
     "Daily Average Total Load from Miscellaneous Sources"},
    {"txtMiscGains", Field::MiscGains, Quantity::Percentage, 0, 100, -1, -1, "Supplementary Heat Gains Percentage"},
    {"txtSafety", Field::Safety, Quantity::Percentage, 0, 100, -1, -1, "Safety Factor Percentage"},
}};


// Turns a list constant into a function of the index, so a single list and a per-index list such
// as typeListFor fill the same function-pointer field of ChoiceSpec; the index is ignored.
template <const auto &List>
ListTexts listOf(int)
{
    return List;
}

// Gives a writable element of a record array, so a ChoiceSpec accessor can return a reference into
// the record; the bounds check is an assert and so happens only in debug builds.
template <typename Array>
int16_t &member(Array &a, int index)
{
    assert(index >= 0 && static_cast<std::size_t>(index) < a.size());
    return a[static_cast<std::size_t>(index)];
}

// Every fixed list and check box of frm1, frm2 and frm3, with the caption
// the user knows it by and the field that holds its state.
constexpr ControlIndex kSingle = ControlIndex::None;
// A row with first and last of -1 is a single control and accepts only index -1 (see hasIndex); a
// null list function marks a check box, whose state is 0 or 1.
const std::array<ChoiceSpec, 13> kChoices = {{
    // frm1
    {"cboRoomConstr", "Construction", kSingle, -1, -1, listOf<kRoomConstructions>,
     [](ProjectRecord &r, int) -> int16_t & { return r.RoomConstr; }},
    {"cboRoomLayout", "Configuration", kSingle, -1, -1, listOf<kRoomLayouts>,
     [](ProjectRecord &r, int) -> int16_t & { return r.RoomLayout; }},
    {"cboWallOrient", "Orientation", kSingle, -1, -1, listOf<kOrientations>,
     [](ProjectRecord &r, int) -> int16_t & { return r.WallOrient; }},
    {"cboIntPos", "Type", ControlIndex::Surface, 0, kSurfaceCount - 1, typeListFor,
     [](ProjectRecord &r, int i) -> int16_t & { return member(r.IntPos, i); }},
    // frm2
    {"cboInstPlace", "Place of Installation", ControlIndex::Aperture, kFirstAperture, kLastAperture,
     listOf<kInstallationPlaces>, [](ProjectRecord &r, int i) -> int16_t & { return member(r.InstPlace, i); }},
    {"cboExtShade", "Exterior Shading", ControlIndex::Aperture, kFirstAperture, kLastAperture,
     listOf<kExteriorShadings>, [](ProjectRecord &r, int i) -> int16_t & { return member(r.ExtShade, i); }},
    {"cboIntShade", "Interior Shading", ControlIndex::Aperture, kFirstAperture, kLastAperture,
     listOf<kInteriorShadings>, [](ProjectRecord &r, int i) -> int16_t & { return member(r.IntShade, i); }},
    // frm3
    {"cboRoomAmb", "Room Volume Ventilation", kSingle, -1, -1, listOf<kVentilationKinds>,
     [](ProjectRecord &r, int) -> int16_t & { return r.RoomAmb; }},
    {"cboUtopia", "hemisphere of the default climate", kSingle, -1, -1, listOf<kHemispheres>,
     [](ProjectRecord &r, int) -> int16_t & { return r.Utopia; }},
    {"cboCracks", "Infiltration", kSingle, -1, -1, listOf<kInfiltrationLevels>,
     [](ProjectRecord &r, int) -> int16_t & { return r.Cracks; }},
    {"cboActivity", "Degree of Activity", kSingle, -1, -1, listOf<kActivities>,
     [](ProjectRecord &r, int) -> int16_t & { return r.Activity; }},
    {"chkSanNorm", "Minimum Rate", kSingle, -1, -1, nullptr,
     [](ProjectRecord &r, int) -> int16_t & { return r.SanNorm; }},
    {"chkMiscDet", "Detailed", kSingle, -1, -1, nullptr,
     [](ProjectRecord &r, int) -> int16_t & { return r.MiscDet; }},
}};

// The row of a control table for a control's name, or null.
template <typename Row, std::size_t N>
const Row *findIn(const std::array<Row, N> &table, std::string_view control)
{
    // A linear search by exact, case-sensitive name; with duplicate names the first row wins.
    for (const Row &row : table) {
        if (row.control == control)
            return &row;
    }
    // An unknown name gives null, which findBox and findChoice pass on to their callers.
    return nullptr;
}

// Builds the refill's order, one screen at a time.
class OrderBuilder {
public:
    explicit OrderBuilder(InputForm form) : m_form(form) {}
    // Steps take the form current when they are added, so setForm affects only the steps added
    // after it.
    void setForm(InputForm form) { m_form = form; }

    void box(std::string_view control, int index = -1)
    {
        const BoxSpec *spec = findBox(control);
        // Precondition: the control has a box row, and the index is -1 for a single box or lies
        // within the row's index range.
        assert(spec && spec->hasIndex(index));
        m_steps.push_back(RefillStep{m_form, control, index, spec, nullptr, {}});
    }
    void choice(std::string_view control, int index = -1)
    {
        const ChoiceSpec *spec = findChoice(control);
        assert(spec && spec->hasIndex(index));
        m_steps.push_back(RefillStep{m_form, control, index, nullptr, spec, {}});
    }
    void name(std::string_view control, NameField field, int index = -1)
    {
        // A step with neither spec pointer is a reference list, told apart by `field`; its index
        // is not checked against any table.
        m_steps.push_back(RefillStep{m_form, control, index, nullptr, nullptr, field});
    }

    // Moves the steps out, leaving the builder's vector moved from; meant to be called once, after
    // the last step.
    std::vector<RefillStep> take() { return std::move(m_steps); }

private:
    InputForm m_form;
    std::vector<RefillStep> m_steps;
};

std::vector<RefillStep> buildRefillOrder()
{
    OrderBuilder o(InputForm::Enclosures);
    // The layout before the walls: in a rectangular room selecting it
    // copies walls 1 and 2 into 3 and 4, but from whatever the boxes held
    // before; the wall 1 and 2 boxes right after copy again from the
    // record, so only that second copy shows in the result.
    o.choice("cboRoomConstr");
    o.choice("cboRoomLayout");
    o.choice("cboWallOrient");
    o.box("txtWallHeight");
    o.box("txtWallLength", 1);
    o.box("txtWallLength", 2);
    o.box("txtLWallLength", 3);
    o.box("txtLWallLength", 4);
    // Surface e's insulation name is written before its layer count, type and adjacent
    // temperature.
    for (int e = 0; e < kSurfaceCount; ++e) {
        o.name("cboIsolName", NameField::Insulation, e);
        o.box("txtIsolCount", e);
        o.choice("cboIntPos", e);
        o.box("txtIntTemp", e);
    }
    // Only the surfaces before kFloor take a solar percentage.
    for (int e = 0; e < kFloor; ++e)
        o.box("txtSolarPercent", e);

    o.setForm(InputForm::Fenestration);
    // Both aperture bounds are inclusive, as in the row ranges of the aperture boxes and lists.
    for (int a = kFirstAperture; a <= kLastAperture; ++a) {
        o.name("cboFenName", NameField::Fenestration, a);
        o.choice("cboInstPlace", a);
        o.box("txtApertHeight", a);
        o.box("txtApertWidth", a);
        o.box("txtFenNumber", a);
        o.choice("cboExtShade", a);
        o.box("txtShadePercent", a);
        o.choice("cboIntShade", a);
    }

    o.setForm(InputForm::Regime);
    o.box("txtRoomHum");
    o.box("txtVentRate");
    o.choice("chkSanNorm");
    o.choice("cboRoomAmb");
    o.box("txtVentHum");
    // The city before the hemisphere: with "(default parameters)"
    // selecting the hemisphere sets the climate, with a city it leaves the
    // city's climate alone.
    o.name("cboCityName", NameField::City);
    o.choice("cboUtopia");
    o.choice("cboCracks");
    o.box("txtPeople");
    o.choice("cboActivity");
    o.box("txtElectric");
    o.box("txtMiscGains");
    o.choice("chkMiscDet");
    o.box("txtSafety");
    o.box("txtRoomTemp");
    o.box("txtVentTemp");
    o.box("txtGroundTemp");
    o.box("txtSanNorm");
    o.box("txtNonelectric");
    return o.take();
}

} // namespace

// "txtIsolCount" with 3 gives "txtIsolCount(3)"; with -1, or any negative index, the bare name.
std::string indexedControlName(std::string_view control, int index)
{
    std::string name(control);
    if (index >= 0) {
        name += '(';
        name += std::to_string(index);
        name += ')';
    }
    return name;
}

// The returned control view points into `name`, so `name` must outlive the result.
std::optional<ControlName> splitControlName(std::string_view name)
{
    const auto open = name.find('(');
    // No bracket at all: the whole text is the control, a single one.
    if (open == std::string_view::npos)
        return ControlName{name, -1};
    // The name must end with ")"; "cboIntPos(3" and "cboIntPos(" give nothing.
    if (name.back() != ')')
        return std::nullopt;
    const std::string_view digits = name.substr(open + 1, name.size() - open - 2);
    int index = -1;
    const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), index);
    // from_chars must use up every character between the first "(" and the final ")", so "()",
    // "(3a)", "(+3)" and an index past int's range all fail, and the index < 0 test turns "(-1)"
    // away; "cboIntPos(3)" gives "cboIntPos" and 3.
    if (ec != std::errc{} || end != digits.data() + digits.size() || index < 0)
        return std::nullopt;
    return ControlName{name.substr(0, open), index};
}

std::span<const BoxSpec> numericBoxes()
{
    // A view of the static table, valid for the program's whole run.
    return kBoxes;
}

const BoxSpec *findBox(std::string_view control)
{
    return findIn(kBoxes, control);
}

std::span<const ChoiceSpec> choiceControls()
{
    return kChoices;
}

const ChoiceSpec *findChoice(std::string_view control)
{
    return findIn(kChoices, control);
}

std::span<const RefillStep> refillOrder()
{
    // A function-local static: built on the first call (initialization is thread-safe in C++11 and
    // later) and shared by every later call.
    static const std::vector<RefillStep> order = buildRefillOrder();
    return order;
}

} // namespace kelvane
