#include "units/entry.h"

#include "units/controlwords.h"
#include "units/typedtext.h"

#include <algorithm>
#include <array>
#include <cassert>
#include <charconv>
#include <climits>
#include <cmath>

namespace kelvane {
namespace {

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

template <typename Array>
auto &element(Array &a, int index)
{
    assert(index >= 0 && static_cast<std::size_t>(index) < a.size());
    return a[static_cast<std::size_t>(index)];
}

// One field of a record, const or not.
template <typename Record>
auto &fieldOf(Record &r, Field field, int index)
{
    switch (field) {
    case Field::WallHeight: return r.WallHeight;
    case Field::WallLength: return element(r.WallLength, index);
    case Field::IsolCount: return element(r.IsolCount, index);
    case Field::IntTemp: return element(r.IntTemp, index);
    case Field::SolarPercent: return element(r.SolarPercent, index);
    case Field::ApertHeight: return element(r.ApertHeight, index);
    case Field::ApertWidth: return element(r.ApertWidth, index);
    case Field::FenNumber: return element(r.FenNumber, index);
    case Field::ShadePercent: return element(r.ShadePercent, index);
    case Field::RoomTemp: return r.RoomTemp;
    case Field::RoomHum: return r.RoomHum;
    case Field::VentRate: return r.VentRate;
    case Field::VentTemp: return r.VentTemp;
    case Field::VentHum: return r.VentHum;
    case Field::GroundTemp: return r.GroundTemp;
    case Field::People: return r.People;
    case Field::SanNormRate: return r.SanNormRate;
    case Field::Electric: return r.Electric;
    case Field::Nonelectric: return r.Nonelectric;
    case Field::MiscGains: return r.MiscGains;
    case Field::Safety: return r.Safety;
    }
    assert(false && "unknown field");
    return r.WallHeight;
}

// The text of a stored value (not necessarily whole) in the shown unit.
std::string shownTextOf(double stored, Quantity q, UnitSystem units)
{
    std::string text = formatFixed(toShown(stored, q, units), 0);
    text += unitText(q, units);
    return text;
}

} // namespace

int32_t &fieldRef(ProjectRecord &record, Field field, int index)
{
    return fieldOf(record, field, index);
}

int32_t fieldValue(const ProjectRecord &record, Field field, int index)
{
    return fieldOf(record, field, index);
}

std::span<const BoxSpec> numericBoxes()
{
    return kBoxes;
}

const BoxSpec *findBox(std::string_view control)
{
    for (const BoxSpec &box : kBoxes) {
        if (box.control == control)
            return &box;
    }
    return nullptr;
}

std::optional<BoxRef> findControl(std::string_view name)
{
    const auto open = name.find('(');
    if (open == std::string_view::npos) {
        const BoxSpec *box = findBox(name);
        if (!box || box->isArray())
            return std::nullopt;
        return BoxRef{box, -1};
    }
    if (name.back() != ')')
        return std::nullopt;
    const BoxSpec *box = findBox(name.substr(0, open));
    if (!box || !box->isArray())
        return std::nullopt;
    const std::string_view digits = name.substr(open + 1, name.size() - open - 2);
    int index = -1;
    const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), index);
    if (ec != std::errc{} || end != digits.data() + digits.size() || !box->hasIndex(index))
        return std::nullopt;
    return BoxRef{box, index};
}

std::string controlName(const BoxSpec &box, int index)
{
    std::string name(box.control);
    if (box.isArray()) {
        name += '(';
        name += std::to_string(index);
        name += ')';
    }
    return name;
}

std::optional<int32_t> storedFromText(std::string_view text, Quantity q, UnitSystem units,
                                      const NumberLocale &locale)
{
    return roundForStore(toStored(readTyped(text, q, units, locale).shown, q, units));
}

std::string textOnLeave(std::string_view text, Quantity q, UnitSystem units, int32_t min, int32_t max)
{
    const double x = toStored(readTyped(text, q, units, NumberLocale{}).shown, q, units);
    return shownTextOf(std::clamp(x, static_cast<double>(min), static_cast<double>(max)), q, units);
}

std::string shownText(int32_t stored, Quantity q, UnitSystem units)
{
    return shownTextOf(stored, q, units);
}

double boundedOnLeave(const BoxSpec &box, int index, const ProjectRecord &record, double storedValue)
{
    double x = std::isnan(storedValue) ? box.min : storedValue;
    x = std::clamp(x, static_cast<double>(box.min), static_cast<double>(box.max));
    switch (box.cross) {
    case CrossBound::None:
        break;
    case CrossBound::AtLeastWallPlus2:
        x = std::max(x, static_cast<double>(fieldValue(record, Field::WallLength, index + 2)));
        break;
    case CrossBound::AtMostWallMinus2:
        x = std::min(x, static_cast<double>(fieldValue(record, Field::WallLength, index - 2)));
        break;
    }
    return x;
}

std::string textOnLeave(const BoxSpec &box, int index, const ProjectRecord &record, std::string_view text,
                        UnitSystem units)
{
    return leaveBox(box, index, record, text, units).text;
}

LeftBox leaveBox(const BoxSpec &box, int index, const ProjectRecord &record, std::string_view text, UnitSystem units,
                 const NumberLocale &locale, std::string_view held)
{
    const TypedValue typed = readTyped(text, box.quantity, units, locale);
    if (typed.refused) {
        LeftBox kept = leaveBox(box, index, record, held, units, locale);
        kept.note = entryNote(EntryNoteKind::OtherQuantity, boxWords(box, index), text, kept.text);
        return kept;
    }
    const double x = toStored(typed.shown, box.quantity, units);
    const double bounded = boundedOnLeave(box, index, record, x);
    LeftBox left{shownTextOf(bounded, box.quantity, units), {}};
    // A bound that moves the value by less than the box shows changed
    // nothing the user can see.
    const bool boundShown = std::isnan(x) || left.text != shownTextOf(x, box.quantity, units);
    if (!typed.whole)
        left.note = entryNote(EntryNoteKind::NotReadWhole, boxWords(box, index), text, left.text);
    else if (boundShown && (bounded > x || std::isnan(x)))
        left.note = entryNote(EntryNoteKind::RaisedToMinimum, boxWords(box, index), text, left.text);
    else if (boundShown && bounded < x)
        left.note = entryNote(EntryNoteKind::LoweredToMaximum, boxWords(box, index), text, left.text);
    return left;
}

std::string emptiedNote(const BoxSpec &box, int index, std::string_view typed)
{
    return entryNote(EntryNoteKind::TooLarge, boxWords(box, index), typed, {});
}

std::string boxWords(const BoxSpec &box, int index)
{
    std::string words(box.tag);
    switch (box.field) {
    case Field::WallLength:
        words += " of Wall " + std::to_string(index);
        break;
    case Field::IsolCount:
    case Field::IntTemp:
    case Field::SolarPercent:
        words += " of ";
        words += surfaceName(index);
        break;
    case Field::ApertHeight:
    case Field::ApertWidth:
    case Field::FenNumber:
    case Field::ShadePercent:
        words += " of " + apertureName(index);
        break;
    default:
        break;
    }
    return words;
}

std::optional<int32_t> derivedWallLength(const ProjectRecord &record, int wall)
{
    assert(wall == 5 || wall == 6);
    if (wall != 5 && wall != 6)
        return std::nullopt;
    const auto longer = static_cast<std::size_t>(wall - 4);  // wall 5: 1 - 3, wall 6: 2 - 4
    const int64_t difference = int64_t{record.WallLength[longer]} - int64_t{record.WallLength[longer + 2]};
    if (difference < INT32_MIN || difference > INT32_MAX)
        return std::nullopt;
    return static_cast<int32_t>(difference);
}

std::optional<std::string> derivedWallLengthText(const ProjectRecord &record, int wall, UnitSystem units)
{
    const std::optional<int32_t> length = derivedWallLength(record, wall);
    if (!length)
        return std::nullopt;
    return shownText(*length, Quantity::Length, units);
}

} // namespace kelvane
