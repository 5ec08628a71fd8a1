/*
 * Implements the numeric-entry rules: reaching a record field by Field and index, reading typed
 * text into a stored value, and bounding and rewriting a box's text when it is left. Editing and
 * leaving differ. storedFromText rounds the converted number for storing. Leaving clamps the
 * unrounded value to the box's fixed bounds and then its cross-bound, and writes it as a whole
 * number, which the box's edit handling then stores. leaveBox adds a note when the text was not
 * read whole or was moved to a bound.
 */
#include "units/entry.h"

#include "units/controlwords.h"
#include "units/screencontrols.h"
#include "units/typedtext.h"

#include <algorithm>
#include <array>
#include <cassert>
#include <climits>
#include <cmath>

namespace kelvane {
namespace {

template <typename Array>
auto &element(Array &a, int index)
{
    // The index is converted to size_t only after the assertion has checked 0 <= index < size.
    assert(index >= 0 && static_cast<std::size_t>(index) < a.size());
    return a[static_cast<std::size_t>(index)];
}

// One field of a record, const or not.
template <typename Record>
auto &fieldOf(Record &r, Field field, int index)
{
    // One template serves both the const and the non-const record, so fieldRef and fieldValue
    // share one mapping from Field to member; single fields ignore index, and array fields pass it
    // to element.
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
    // Reached only for a Field value outside the enumeration; returning WallHeight keeps a
    // reference as the result.
    assert(false && "unknown field");
    return r.WallHeight;
}

// The text of a stored value (not necessarily whole) in the shown unit.
std::string shownTextOf(double stored, Quantity q, UnitSystem units)
{
    // The converted value is written with no decimal places, then the unit text is appended.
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

std::optional<BoxRef> findControl(std::string_view name)
{
    const std::optional<ControlName> parts = splitControlName(name);
    if (!parts)
        return std::nullopt;
    const BoxSpec *box = findBox(parts->control);
    // An array box needs an index within first..last, and a single box needs -1, so
    // "txtRoomTemp(2)" is no box.
    if (!box || !box->hasIndex(parts->index))
        return std::nullopt;
    return BoxRef{box, parts->index};
}

std::string controlName(const BoxSpec &box, int index)
{
    // A single box passes -1, so its name is written without an index.
    return indexedControlName(box.control, box.isArray() ? index : -1);
}

std::optional<int32_t> storedFromText(std::string_view text, Quantity q, UnitSystem units,
                                      const NumberLocale &locale)
{
    // The shown number is converted back to the stored unit before rounding, so an American value
    // is rounded in millimetres, not in inches.
    return roundForStore(toStored(readTyped(text, q, units, locale).shown, q, units));
}

std::string textOnLeave(std::string_view text, Quantity q, UnitSystem units, int32_t min, int32_t max)
{
    // This overload reads with the default NumberLocale and clamps to min and max only, with no
    // cross-bound and no note.
    const double x = toStored(readTyped(text, q, units, NumberLocale{}).shown, q, units);
    return shownTextOf(std::clamp(x, static_cast<double>(min), static_cast<double>(max)), q, units);
}

std::string shownText(int32_t stored, Quantity q, UnitSystem units)
{
    return shownTextOf(stored, q, units);
}

double boundedOnLeave(const BoxSpec &box, int index, const ProjectRecord &record, double storedValue)
{
    // A NaN value becomes the box's minimum before the fixed bounds are applied.
    double x = std::isnan(storedValue) ? box.min : storedValue;
    x = std::clamp(x, static_cast<double>(box.min), static_cast<double>(box.max));
    switch (box.cross) {
    case CrossBound::None:
        break;
    case CrossBound::AtLeastWallPlus2:
        // The cross-bound runs after the fixed clamp, so it may lift the value past box.max. For
        // example, with 3000 typed for wall 1 and wall 3 holding 4000, wall 1 leaves at 4000.
        x = std::max(x, static_cast<double>(fieldValue(record, Field::WallLength, index + 2)));
        break;
    case CrossBound::AtMostWallMinus2:
        // Index - 2 maps the txtLWallLength boxes 3 and 4 onto walls 1 and 2.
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
                 const NumberLocale &locale)
{
    const TypedValue typed = readTyped(text, box.quantity, units, locale);
    const double x = toStored(typed.shown, box.quantity, units);
    const double bounded = boundedOnLeave(box, index, record, x);
    // The text is built from the bounded value, and the notes compare bounded with the unbounded x
    // to tell which way it moved.
    LeftBox left{shownTextOf(bounded, box.quantity, units), {}};
    // Only one note is kept, in this order: a text not read whole is reported as such even if it
    // was also bounded. A NaN x counts as raised to the minimum, because comparisons with NaN are
    // false.
    if (!typed.whole)
        left.note = entryNote(EntryNoteKind::NotReadWhole, boxWords(box, index), text, left.text);
    else if (bounded > x || std::isnan(x))
        left.note = entryNote(EntryNoteKind::RaisedToMinimum, boxWords(box, index), text, left.text);
    else if (bounded < x)
        left.note = entryNote(EntryNoteKind::LoweredToMaximum, boxWords(box, index), text, left.text);
    return left;
}

std::string boxWords(const BoxSpec &box, int index)
{
    std::string words(box.tag);
    // WallLength names its wall by number, while surface and aperture fields name their place
    // through surfaceName and apertureName; any other field keeps the tag alone.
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
    // The assertion catches a wrong wall in debug builds, and this check returns empty without
    // assertions too.
    if (wall != 5 && wall != 6)
        return std::nullopt;
    const auto longer = static_cast<std::size_t>(wall - 4);  // wall 5: 1 - 3, wall 6: 2 - 4
    // Both lengths are widened to 64 bits so the subtraction cannot overflow, for example
    // INT32_MAX minus -1, and only then is the range checked. A negative difference that fits is
    // returned as it is.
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
