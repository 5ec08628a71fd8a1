/*
 * Finds what drives a room's cooling load. For each input the screens show, it steps the value
 * both ways and records the change in load (the sensitivity). It also tries concrete improvements
 * (other glazing, shading, insulation, a lighter colour, a higher set point, less air leakage) and
 * keeps each one that saves load (the measures). Analyser holds the record, caches, candidates and
 * the base load, computed once. Every trial goes through loadAfter, which applies ControlSettings
 * to copies of the record and caches and recalculates, so the base data never changes. Settings
 * name controls by their screen names with an optional index, and applySetting maps those names
 * back to record fields.
 */
#include "engine/loaddrivers.h"

#include "engine/loadsummary.h"
#include "engine/room.h"
#include "engine/split.h"
#include "units/entry.h"
#include "units/refill.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string_view>

namespace kelvane {
namespace {

// Two glazings have a similar U when they differ by at most this share
// of the current one; two insulation products are of the same material
// when their conductivities differ by at most this share.
constexpr double kSimilarU = 0.10;
constexpr double kSameConductivity = 0.05;

std::string indexed(std::string_view control, int index)
{
    // For example, ("txtWallLength", 2) gives "txtWallLength(2)".
    return std::string(control) + '(' + std::to_string(index) + ')';
}

// What each surface slot is called: slot 0 holds walls 5 and 6.
std::string surfaceName(int slot)
{
    // kCeiling and kFloor are named slots; every other slot except 0 is the wall of its own
    // number.
    switch (slot) {
    case 0: return "Walls 5 and 6";
    case kCeiling: return "Ceiling";
    case kFloor: return "Floor";
    default: return "Wall " + std::to_string(slot);
    }
}

std::string apertureName(int a)
{
    return "Aperture " + std::to_string(a);
}

// The list a position control picks from, by its name without index.
ListTexts positionList(std::string_view control, int index)
{
    // These names must match those in positionField. Only cboIntPos depends on the index, through
    // typeListFor; an unknown control gives an empty list.
    if (control == "cboRoomConstr")
        return kRoomConstructions;
    if (control == "cboWallOrient")
        return kOrientations;
    if (control == "cboExtShade")
        return kExteriorShadings;
    if (control == "cboIntShade")
        return kInteriorShadings;
    if (control == "cboIntPos")
        return typeListFor(index);
    if (control == "cboCracks")
        return kInfiltrationLevels;
    if (control == "cboActivity")
        return kActivities;
    return {};
}

// The index selects an element only for the per-aperture arrays and cboIntPos; the other fields
// ignore it, so -1 is fine for them. An unknown name returns nullptr, and applySetting then does
// nothing.
int16_t *positionField(ProjectRecord &r, std::string_view control, int index)
{
    const auto i = static_cast<std::size_t>(index);
    if (control == "cboRoomConstr")
        return &r.RoomConstr;
    if (control == "cboWallOrient")
        return &r.WallOrient;
    if (control == "cboExtShade")
        return &r.ExtShade[i];
    if (control == "cboIntShade")
        return &r.IntShade[i];
    if (control == "cboIntPos")
        return &r.IntPos[i];
    if (control == "cboCracks")
        return &r.Cracks;
    if (control == "cboActivity")
        return &r.Activity;
    return nullptr;
}

// "cboExtShade(3)" → {"cboExtShade", 3}; a name without index → -1.
std::pair<std::string_view, int> splitControl(std::string_view name)
{
    const auto open = name.find('(');
    if (open == std::string_view::npos)
        return {name, -1};
    // std::atoi stops at the ")", so "3)" reads as 3.
    return {name.substr(0, open), std::atoi(std::string(name.substr(open + 1)).c_str())};
}

void applySetting(ProjectRecord &r, ReferenceCaches &caches, const ControlSetting &s,
                  const ProductCandidates &candidates)
{
    const auto [control, index] = splitControl(s.control);
    switch (s.kind) {
    case ControlSetting::Kind::Text:
        // findControl takes the full name, index included. A name it does not know leaves the
        // record unchanged.
        if (const auto box = findControl(s.control)) {
            fieldRef(r, box->box->field, box->index) = s.value;
            // Changing a wall length also sets the wall the layout mirrors to it, as the screen
            // does; mirroredWall gives 0 when there is none.
            if (box->box->field == Field::WallLength) {
                if (const int mirrored = mirroredWall(r.RoomLayout, box->index))
                    r.WallLength[static_cast<std::size_t>(mirrored)] = s.value;
            }
        }
        return;
    case ControlSetting::Kind::Position:
        if (int16_t *field = positionField(r, control, index))
            *field = static_cast<int16_t>(s.value);
        return;
    case ControlSetting::Kind::Product: {
        const auto i = static_cast<std::size_t>(index);
        // The product name goes into the record, and the cache entry is rebuilt by
        // chosenFenestration, which finds the candidate of that name through the lambda. An
        // unknown control is ignored.
        if (control == "cboFenName") {
            r.FenName[i].assign(s.text);
            caches.FenData[i] = chosenFenestration(s.text, [&](std::string_view name) -> std::optional<FenItem> {
                for (const FenItem &f : candidates.fenestrations)
                    if (f.entry == name)
                        return f;
                return std::nullopt;
            });
        } else if (control == "cboIsolName") {
            r.IsolName[i].assign(s.text);
            caches.IsolData[i] = chosenInsulation(s.text, [&](std::string_view name) -> std::optional<IsolItem> {
                for (const IsolItem &f : candidates.insulations)
                    if (f.entry == name)
                        return f;
                return std::nullopt;
            });
        }
        return;
    }
    }
}

enum class Step { TenPercent, Degree, FivePoints, One };

Step stepOf(Quantity q)
{
    switch (q) {
    case Quantity::Temperature: return Step::Degree;
    case Quantity::Percentage: return Step::FivePoints;
    case Quantity::Count:
    case Quantity::ExchangeRate: return Step::One;
    // Every quantity not listed here steps by ten percent.
    default: return Step::TenPercent;
    }
}

std::string stepText(Step step, UnitSystem units)
{
    switch (step) {
    case Step::TenPercent: return "±10 %";
    // These steps match the deltas that numeric uses.
    case Step::Degree: return units == UnitSystem::American ? "±2 °F" : "±1 °C";
    case Step::FivePoints: return "±5 points";
    case Step::One: return "±1";
    }
    return {};
}

// Works out the steps and measures of one record.
class Analyser {
public:
    // The base load is computed once here, and every step and measure is measured against it. The
    // record, caches and candidates are held by reference, so they must outlive the Analyser.
    Analyser(const ProjectRecord &record, const ReferenceCaches &caches, UnitSystem units,
             const ProductCandidates &candidates)
        : m_record(record), m_caches(caches), m_units(units), m_candidates(candidates),
          m_load(roomLoad(record, caches))
    {
    }

    const RoomLoad &load() const { return m_load; }

    RoomLoad loadWith(const std::vector<ControlSetting> &settings) const
    {
        // loadAfter takes the record and caches by value, so each trial starts from the unchanged
        // base.
        return loadAfter(m_record, m_caches, settings, m_candidates);
    }

    // A numeric box stepped both ways; nothing when neither step is possible.
    void numeric(std::vector<SensitivityEntry> &out, std::string label, std::string_view control, int index)
    {
        const BoxSpec *box = findBox(control);
        const std::string name = index >= 0 ? indexed(control, index) : std::string(control);
        const int32_t stored = fieldValue(m_record, box->field, index);
        // The shown value is rounded to a whole number, so the steps land on whole values as a
        // user would type them.
        const double shown = std::round(toShown(stored, box->quantity, m_units));
        const Step step = stepOf(box->quantity);
        double delta = 1.0;
        if (step == Step::TenPercent)
            delta = std::round(std::abs(shown) * 0.1);
        else if (step == Step::Degree)
            delta = m_units == UnitSystem::American ? 2.0 : 1.0;
        else if (step == Step::FivePoints)
            delta = 5.0;

        SensitivityEntry e;
        e.label = std::move(label);
        e.stepText = stepText(step, m_units);
        e.valueText = shownText(stored, box->quantity, m_units);
        if (delta > 0.0) {
            e.down = numericStep(*box, index, name, stored, shown - delta);
            e.up = numericStep(*box, index, name, stored, shown + delta);
        }
        // An input joins the list only when at least one direction is possible.
        if (e.down || e.up)
            out.push_back(std::move(e));
    }

    // A fixed list stepped to its neighbours.
    void position(std::vector<SensitivityEntry> &out, std::string label, std::string_view control, int index,
                  int16_t current, std::string_view step = "next list entry")
    {
        const ListTexts list = positionList(control, index);
        const std::string name = index >= 0 ? indexed(control, index) : std::string(control);
        SensitivityEntry e;
        e.label = std::move(label);
        e.stepText = step;
        e.valueText = listText(list, current);
        // Down needs a position of at least 1, and up needs a following entry. A negative position
        // gets neither.
        if (current >= 1 && current < static_cast<int>(list.size()))
            e.down = positionStep(list, name, current - 1);
        if (current >= 0 && current + 1 < static_cast<int>(list.size()))
            e.up = positionStep(list, name, current + 1);
        if (e.down || e.up)
            out.push_back(std::move(e));
    }

    // Wall 1 turned 45° anticlockwise (down) and clockwise (up).
    void orientation(std::vector<SensitivityEntry> &out)
    {
        const int current = m_record.WallOrient;
        // An orientation outside the list gets no entry.
        if (current < 0 || current >= static_cast<int>(kOrientations.size()))
            return;
        const int bearing = kOrientationBearings[static_cast<std::size_t>(current)];
        auto at = [](int b) {
            // The bearing is brought into 0–359 before the lookup. For example, 0 − 45 gives (−45
            // % 360 + 360) % 360 = 315.
            const int wanted = (b % 360 + 360) % 360;
            const auto it = std::find(kOrientationBearings.begin(), kOrientationBearings.end(), wanted);
            return static_cast<int>(it - kOrientationBearings.begin());
        };
        SensitivityEntry e;
        e.label = "Wall 1 orientation";
        e.stepText = "±45°";
        e.valueText = kOrientations[static_cast<std::size_t>(current)];
        e.down = positionStep(kOrientations, "cboWallOrient", at(bearing - 45));
        e.up = positionStep(kOrientations, "cboWallOrient", at(bearing + 45));
        out.push_back(std::move(e));
    }

    std::optional<Measure> measure(std::string label, std::vector<ControlSetting> settings) const
    {
        Measure m;
        const RoomLoad after = loadWith(settings);
        m.total = after.total;
        // A positive saving means the change lowers the load.
        m.saving = m_load.total - after.total;
        m.sensible = after.sensible;
        m.sensibleSaving = m_load.sensible - after.sensible;
        // A saving too small to show is no measure.
        if (!(m.saving >= 0.05))
            return std::nullopt;
        m.label = std::move(label);
        m.settings = std::move(settings);
        // The percentage is of the base load, and 0 when the base is not positive.
        m.savingPercent = m_load.total > 0.0 ? m.saving / m_load.total * 100.0 : 0.0;
        return m;
    }

    // Of the positions `choices` of a list control, the one that saves
    // least while saving something: one level better than what stands.
    std::optional<Measure> nextBetter(std::string_view labelPrefix, std::string_view control, int index,
                                      const std::vector<int> &choices) const
    {
        const ListTexts list = positionList(control, index);
        std::optional<Measure> best;
        // Each choice is tried on its own as a single setting. A later choice replaces the best
        // only with a strictly smaller saving, so ties keep the earlier one.
        for (int p : choices) {
            ControlSetting s{ControlSetting::Kind::Position, indexed(control, index), p, std::string(listText(list, p))};
            auto m = measure(std::string(labelPrefix) + std::string(listText(list, p)), {s});
            if (m && (!best || m->saving < best->saving))
                best = std::move(m);
        }
        return best;
    }

    UnitSystem units() const { return m_units; }
    const ProjectRecord &record() const { return m_record; }
    const ReferenceCaches &caches() const { return m_caches; }
    const ProductCandidates &candidates() const { return m_candidates; }

private:
    std::optional<StepResult> numericStep(const BoxSpec &box, int index, const std::string &name, int32_t stored,
                                          double shown)
    {
        // The step is written as the text a user would type (a whole number and its unit) and
        // parsed back, so it passes through the same conversion as typed input.
        std::string text = formatFixed(shown, 0) + std::string(unitText(box.quantity, m_units));
        const std::optional<int32_t> value = storedFromText(text, box.quantity, m_units);
        // A step is dropped if the text does not parse, converts back to the current stored value,
        // falls outside the box's limits, or would be changed by the box's limit on leaving it.
        if (!value || *value == stored || *value < box.min || *value > box.max
            || boundedOnLeave(box, index, m_record, *value) != static_cast<double>(*value))
            return std::nullopt;
        StepResult r;
        r.setting = {ControlSetting::Kind::Text, name, *value, text};
        r.valueText = std::move(text);
        finish(r);
        return r;
    }

    std::optional<StepResult> positionStep(ListTexts list, const std::string &name, int position)
    {
        StepResult r;
        // positionStep does no range check; the callers keep the position inside the list.
        r.setting = {ControlSetting::Kind::Position, name, position, std::string(listText(list, position))};
        r.valueText = r.setting.text;
        finish(r);
        return r;
    }

    void finish(StepResult &r) const
    {
        const RoomLoad after = loadWith({r.setting});
        r.total = after.total;
        // A positive change means the step raises the load.
        r.change = after.total - m_load.total;
        r.sensible = after.sensible;
        r.sensibleChange = after.sensible - m_load.sensible;
    }

    const ProjectRecord &m_record;
    const ReferenceCaches &m_caches;
    UnitSystem m_units;
    const ProductCandidates &m_candidates;
    RoomLoad m_load;
};

bool slotExists(const ProjectRecord &r, int slot)
{
    // Slot 0 holds walls 5 and 6, which exist only in an L-shaped room.
    return slot != 0 || room::isLShaped(r);
}

bool hasInsulation(const ReferenceCaches &c, int slot)
{
    // A slot whose cached insulation is kNoneEntry has no insulation product.
    return c.IsolData[static_cast<std::size_t>(slot)].entry != kNoneEntry;
}

bool isInternal(const ProjectRecord &r, int slot)
{
    return room::adjacencyType(r, slot) == room::kInternal;
}

// An aperture the screens show as chosen and whose place the room has.
bool apertureInRoom(const ProjectRecord &r, const ReferenceCaches &c, int a)
{
    const auto i = static_cast<std::size_t>(a);
    if (c.FenData[i].entry == kNoneEntry)
        return false;
    const room::Installation at = room::installation(r.InstPlace[i]);
    // The installation place must decode to a valid place, and its slot must exist in this room.
    return at.valid() && slotExists(r, at.slot);
}

// Records with MiscDet 1 get the people, activity, leakage and appliance steps; the others get the
// single supplementary gains box.
bool detailed(const ProjectRecord &r) { return r.MiscDet == 1; }

std::vector<SensitivityEntry> sensitivity(Analyser &an)
{
    const ProjectRecord &r = an.record();
    const ReferenceCaches &c = an.caches();
    std::vector<SensitivityEntry> out;

    // The order of these calls is the order ties keep after the stable sort.
    an.numeric(out, "Room height", "txtWallHeight", -1);
    for (int w = 1; w <= 2; ++w)
        an.numeric(out, "Wall " + std::to_string(w) + " length", "txtWallLength", w);
    if (room::isLShaped(r)) {
        for (int w = 3; w <= 4; ++w)
            an.numeric(out, "Wall " + std::to_string(w) + " length", "txtLWallLength", w);
    }
    an.position(out, "Construction", "cboRoomConstr", -1, r.RoomConstr);
    an.orientation(out);

    for (int e = 0; e < kSurfaceCount; ++e) {
        if (!slotExists(r, e))
            continue;
        const std::string name = surfaceName(e);
        if (hasInsulation(c, e))
            an.numeric(out, name + " insulation layers", "txtIsolCount", e);
        // An internal surface is stepped on its adjacent temperature. Only slots numbered up to
        // kCeiling get a sun-share step, so other external slots get neither.
        if (isInternal(r, e))
            an.numeric(out, name + " adjacent temperature", "txtIntTemp", e);
        else if (e <= kCeiling)
            an.numeric(out, name + " sun share", "txtSolarPercent", e);
    }

    for (int a = kFirstAperture; a <= kLastAperture; ++a) {
        if (!apertureInRoom(r, c, a))
            continue;
        const auto i = static_cast<std::size_t>(a);
        const std::string name = apertureName(a);
        an.numeric(out, name + " height", "txtApertHeight", a);
        an.numeric(out, name + " width", "txtApertWidth", a);
        an.numeric(out, name + " quantity", "txtFenNumber", a);
        an.position(out, name + " exterior shading", "cboExtShade", a, r.ExtShade[i]);
        // The opacity box is stepped only when the exterior shading position is 1.
        if (r.ExtShade[i] == 1)
            an.numeric(out, name + " opacity", "txtShadePercent", a);
        an.position(out, name + " interior shading", "cboIntShade", a, r.IntShade[i]);
    }

    an.numeric(out, "Set point", "txtRoomTemp", -1);
    an.numeric(out, "Room humidity", "txtRoomHum", -1);
    an.numeric(out, "Ventilation rate", "txtVentRate", -1);
    // The supply air inputs are stepped only when RoomAmb is 1.
    if (r.RoomAmb == 1) {
        an.numeric(out, "Supply air temperature", "txtVentTemp", -1);
        an.numeric(out, "Supply air humidity", "txtVentHum", -1);
    }
    if (room::adjacencyType(r, kFloor) == room::kGround)
        an.numeric(out, "Ground temperature", "txtGroundTemp", -1);
    if (detailed(r)) {
        an.numeric(out, "People", "txtPeople", -1);
        an.position(out, "Activity", "cboActivity", -1, r.Activity);
        an.position(out, "Air leakage", "cboCracks", -1, r.Cracks);
        // The outside air per person is stepped only when SanNorm is 1.
        if (r.SanNorm == 1)
            an.numeric(out, "Outside air per person", "txtSanNorm", -1);
        an.numeric(out, "Appliances", "txtElectric", -1);
        an.numeric(out, "Miscellaneous sources", "txtNonelectric", -1);
    } else {
        an.numeric(out, "Supplementary gains", "txtMiscGains", -1);
    }
    an.numeric(out, "Safety factor", "txtSafety", -1);

    // Entries are ordered by their larger absolute change, and the stable sort keeps the insertion
    // order among equal effects.
    std::stable_sort(out.begin(), out.end(),
                     [](const SensitivityEntry &a, const SensitivityEntry &b) { return a.effect() > b.effect(); });
    return out;
}

std::string fixed3(double x) { return formatFixed(x, 3); }

std::vector<Measure> measures(const Analyser &an)
{
    const ProjectRecord &r = an.record();
    const ReferenceCaches &c = an.caches();
    std::vector<Measure> out;
    auto add = [&out](std::optional<Measure> m) {
        if (m)
            out.push_back(std::move(*m));
    };

    for (int a = kFirstAperture; a <= kLastAperture; ++a) {
        if (!apertureInRoom(r, c, a))
            continue;
        const auto i = static_cast<std::size_t>(a);
        const room::Installation at = room::installation(r.InstPlace[i]);
        // Apertures in a surface with no valid slot, or in an internal surface, get no glazing or
        // shading measures.
        if (at.slot < 0 || isInternal(r, at.slot))
            continue;  // no sun comes through it
        const std::string name = apertureName(a);

        // The glazing of lowest SHGC among those of a similar U.
        const FenItem &now = c.FenData[i];
        const FenItem *best = nullptr;
        for (const FenItem &f : an.candidates().fenestrations) {
            // A candidate must have a U within 10 % of the current one and a lower held SHGC. For
            // example, a current U of 1.4 accepts 1.26 to 1.54. The lowest SHGC wins, and on a tie
            // the U closest to the current one.
            if (!(std::abs(f.u - now.u) <= kSimilarU * now.u) || !(heldShgc(f.shgc) < now.shgc))
                continue;
            if (!best || heldShgc(f.shgc) < heldShgc(best->shgc)
                || (heldShgc(f.shgc) == heldShgc(best->shgc) && std::abs(f.u - now.u) < std::abs(best->u - now.u)))
                best = &f;
        }
        if (best) {
            // For a product setting the number is 0; the name travels in the text.
            add(an.measure(name + ": " + best->entry + " (SHGC " + fixed3(heldShgc(best->shgc)) + ")",
                           {{ControlSetting::Kind::Product, indexed("cboFenName", a), 0, best->entry}}));
        }

        // Shading one level better; an opaque shade is left out, its
        // effect hangs on an opacity the user would have to give.
        std::vector<int> exterior;
        // Exterior shading skips position 1 and the current position; interior shading skips only
        // the current one.
        for (int p = 0; p < static_cast<int>(kExteriorShadings.size()); ++p)
            if (p != 1 && p != r.ExtShade[i])
                exterior.push_back(p);
        add(an.nextBetter(name + ": exterior ", "cboExtShade", a, exterior));
        std::vector<int> interior;
        for (int p = 0; p < static_cast<int>(kInteriorShadings.size()); ++p)
            if (p != r.IntShade[i])
                interior.push_back(p);
        add(an.nextBetter(name + ": interior ", "cboIntShade", a, interior));
    }

    for (int e = 0; e < kSurfaceCount; ++e) {
        if (!slotExists(r, e) || !hasInsulation(c, e))
            continue;
        const IsolItem &now = c.IsolData[static_cast<std::size_t>(e)];
        // The next thickness of the same material, else one layer more.
        const IsolItem *next = nullptr;
        for (const IsolItem &p : an.candidates().insulations) {
            // A candidate must have a conductivity within 5 % of the current one and be strictly
            // thicker. The thinnest such product wins, and on equal thickness the lower
            // conductivity.
            if (!(std::abs(p.htk - now.htk) <= kSameConductivity * now.htk) || p.thickness <= now.thickness)
                continue;
            if (!next || p.thickness < next->thickness || (p.thickness == next->thickness && p.htk < next->htk))
                next = &p;
        }
        const std::string name = surfaceName(e);
        if (next) {
            add(an.measure(name + ": " + next->entry + " ("
                               + shownFigure(next->thickness, Quantity::InsulationThickness, an.units()) + ")",
                           {{ControlSetting::Kind::Product, indexed("cboIsolName", e), 0, next->entry}}));
        } else {
            const int32_t layers = r.IsolCount[static_cast<std::size_t>(e)] + 1;
            // This requires at least one layer now, so a slot with a count of 0 gets no
            // extra-layer measure.
            if (layers > 1) {
                const std::string text = shownText(layers, Quantity::Count, an.units());
                add(an.measure(name + ": one more insulation layer",
                               {{ControlSetting::Kind::Text, indexed("txtIsolCount", e), layers, text}}));
            }
        }

        // A lighter outer colour (dark to medium, medium to light).
        const int16_t type = r.IntPos[static_cast<std::size_t>(e)];
        // Only positions 2 and 3 on slots up to kCeiling move one position down the list.
        if (e <= kCeiling && type >= 2 && type <= 3) {
            const ListTexts list = typeListFor(e);
            add(an.measure(name + ": " + std::string(listText(list, type - 1)),
                           {{ControlSetting::Kind::Position, indexed("cboIntPos", e), type - 1,
                             std::string(listText(list, type - 1))}}));
        }
    }

    // The set point one step up.
    {
        // findBox is dereferenced without a check here.
        const BoxSpec &box = *findBox("txtRoomTemp");
        const double shown = std::round(toShown(r.RoomTemp, box.quantity, an.units()));
        // The step is 1 °C or 2 °F from the rounded shown value, as in numeric.
        const std::string text = formatFixed(shown + (an.units() == UnitSystem::American ? 2.0 : 1.0), 0)
                                 + std::string(unitText(box.quantity, an.units()));
        const auto value = storedFromText(text, box.quantity, an.units());
        // The new value must parse, stay within the box's maximum and differ from the current set
        // point.
        if (value && *value <= box.max && *value != r.RoomTemp)
            add(an.measure("Set point " + text, {{ControlSetting::Kind::Text, "txtRoomTemp", *value, text}}));
    }

    // A tighter envelope: one level less air leakage.
    if (detailed(r) && r.Cracks >= 1 && r.Cracks + 1 < static_cast<int>(kInfiltrationLevels.size())) {
        const std::string text(kInfiltrationLevels[static_cast<std::size_t>(r.Cracks + 1)]);
        add(an.measure(text, {{ControlSetting::Kind::Position, "cboCracks", r.Cracks + 1, text}}));
    }

    // Measures are ordered by saving, largest first; the stable sort keeps insertion order among
    // equal savings.
    std::stable_sort(out.begin(), out.end(), [](const Measure &a, const Measure &b) { return a.saving > b.saving; });
    return out;
}

} // namespace

double SensitivityEntry::effect() const
{
    // The larger absolute change of the two steps; 0 when neither exists.
    double e = 0.0;
    if (down)
        e = std::max(e, std::abs(down->change));
    if (up)
        e = std::max(e, std::abs(up->change));
    return e;
}

RoomLoad roomLoad(const ProjectRecord &record, const ReferenceCaches &caches)
{
    LoadDetails details;
    // International units and a "." separator make the load independent of the user's settings.
    // Only the details are used; the returned summary is dropped.
    Recalculate(record, caches, UnitSystem::International, ".", &details);
    // The sensible part does not hang on the supply air temperature.
    return {details.summary.totalLoad, loadSplit(details).sensible};
}

RoomLoad loadAfter(ProjectRecord record, ReferenceCaches caches, const std::vector<ControlSetting> &settings,
                   const ProductCandidates &candidates)
{
    // Settings are applied in order, so a later setting on the same control wins.
    for (const ControlSetting &s : settings)
        applySetting(record, caches, s, candidates);
    return roomLoad(record, caches);
}

DriversAnalysis analyseDrivers(const ProjectRecord &record, const ReferenceCaches &caches, UnitSystem units,
                               const ProductCandidates &candidates)
{
    // The constructor computes the base load; sensitivity takes the Analyser as non-const because
    // numeric and position use its non-const helpers.
    Analyser an(record, caches, units, candidates);
    DriversAnalysis result;
    result.total = an.load().total;
    result.sensible = an.load().sensible;
    result.sensitivity = sensitivity(an);
    result.measures = measures(an);
    return result;
}

std::string signedFigure(double watts, UnitSystem units, std::string_view decimalSeparator)
{
    const std::string text = formatFixed(toShown(watts, Quantity::ReportHeat, units), 1, decimalSeparator);
    // A negative figure already carries its sign.
    if (text.front() == '-')
        return text;
    // Zero is written without a sign.
    if (text.find_first_not_of("0.,") == std::string::npos)
        return text;
    return '+' + text;
}

std::string_view heatUnit(UnitSystem units)
{
    // The heat unit's name, without the leading space that blockLines adds.
    return units == UnitSystem::American ? "BTU/h" : "W";
}

} // namespace kelvane
