#include "units/typedtext.h"

#include "units/americanunits.h"

#include <algorithm>
#include <array>
#include <cstddef>

namespace kelvane {
namespace {

namespace exact = american::exact;
namespace rounded = american::rounded;

// What a unit written after a number measures. A box accepts the units of
// its own quantity's kind and no other: "20 mm" in a temperature box is
// no temperature.
enum class Kind { Length, Temperature, HeatFlow, AirRate, ExchangeRate, Percentage };

// One unit a user may write, and its size in the base unit of its kind:
// millimetres, watts, m³/h, changes per hour, per cent. Temperatures
// convert by their scale instead.
struct UnitWord {
    std::string_view text;
    Kind kind;
    double toBase;
    bool fahrenheit = false;
};

// The one table of units typed after a number. A BTU/h counts 0.293 W and
// a kJ/h 1/3.6 W, which is the program's own 1.0548 kJ/h per BTU/h.
const std::array<UnitWord, 28> kUnitWords = {{
    {"mm", Kind::Length, 1.0},
    {"cm", Kind::Length, 10.0},
    {"m", Kind::Length, 1000.0},
    {"in", Kind::Length, exact::kMillimetresPerInch},
    {"\u2033", Kind::Length, exact::kMillimetresPerInch},  // ″ double prime
    {"\"", Kind::Length, exact::kMillimetresPerInch},
    {"ft", Kind::Length, exact::kMillimetresPerFoot},
    {"\u2032", Kind::Length, exact::kMillimetresPerFoot},  // ′ prime
    {"'", Kind::Length, exact::kMillimetresPerFoot},
    {"\u00B0C", Kind::Temperature, 1.0},
    {"\u00BAC", Kind::Temperature, 1.0},  // the ordinal sign some keyboards offer for the degree
    {"C", Kind::Temperature, 1.0},
    {"\u00B0F", Kind::Temperature, 1.0, true},
    {"\u00BAF", Kind::Temperature, 1.0, true},
    {"F", Kind::Temperature, 1.0, true},
    {"W", Kind::HeatFlow, 1.0},
    {"kW", Kind::HeatFlow, 1000.0},
    {"BTU/h", Kind::HeatFlow, rounded::kWattsPerBtuh},
    {"kJ/h", Kind::HeatFlow, 1.0 / 3.6},
    {"cu.m/h", Kind::AirRate, 1.0},
    {"m\u00B3/h", Kind::AirRate, 1.0},
    {"m3/h", Kind::AirRate, 1.0},
    {"cu.ft/min", Kind::AirRate, rounded::kCubicMetresPerHourPerCfm},
    {"cfm", Kind::AirRate, rounded::kCubicMetresPerHourPerCfm},
    {"changes/hour", Kind::ExchangeRate, 1.0},
    {"ach", Kind::ExchangeRate, 1.0},
    {"%", Kind::Percentage, 1.0},
    {"percent", Kind::Percentage, 1.0},
}};

// The kind of a quantity and the size of its stored unit in that kind's
// base unit; empty for a quantity that takes no unit.
struct StoredUnit {
    Kind kind;
    double basePerStored;
};

std::optional<StoredUnit> storedUnitOf(Quantity q)
{
    switch (q) {
    case Quantity::Length:
    case Quantity::InsulationThickness:
        return StoredUnit{Kind::Length, 1.0};
    case Quantity::Temperature:
        return StoredUnit{Kind::Temperature, 1.0};
    case Quantity::Power:
        return StoredUnit{Kind::HeatFlow, 1.0};
    case Quantity::MiscHeatGain:
        return StoredUnit{Kind::HeatFlow, 1.0 / 3.6};
    case Quantity::OutsideAirRate:
        return StoredUnit{Kind::AirRate, 1.0};
    case Quantity::ExchangeRate:
        return StoredUnit{Kind::ExchangeRate, 1.0};
    case Quantity::Percentage:
        return StoredUnit{Kind::Percentage, 1.0};
    case Quantity::Count:
    case Quantity::ReportHeat:
    case Quantity::Conductivity:
    case Quantity::HeatTransferCoefficient:
        break;
    }
    return std::nullopt;
}

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

std::string_view trimBlanks(std::string_view t)
{
    while (!t.empty() && isBlank(t.front()))
        t.remove_prefix(1);
    while (!t.empty() && isBlank(t.back()))
        t.remove_suffix(1);
    return t;
}

char lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool endsWithIgnoringCase(std::string_view text, std::string_view word)
{
    if (word.size() > text.size())
        return false;
    const std::string_view end = text.substr(text.size() - word.size());
    return std::equal(end.begin(), end.end(), word.begin(), [](char a, char b) { return lower(a) == lower(b); });
}

// The longest unit word of `kind` that ends the text.
const UnitWord *unitAtEnd(std::string_view text, Kind kind)
{
    const UnitWord *found = nullptr;
    for (const UnitWord &w : kUnitWords) {
        if (w.kind == kind && endsWithIgnoringCase(text, w.text) && (!found || w.text.size() > found->text.size()))
            found = &w;
    }
    return found;
}

// A number written in `unit`, in the stored unit of `stored`.
double toStoredUnit(double value, const UnitWord &unit, const StoredUnit &stored)
{
    if (unit.kind == Kind::Temperature)
        return unit.fahrenheit ? ConvertTemp(value, "C") : value;
    return value * unit.toBase / stored.basePerStored;
}

// Whether the locale's grouping may be read in `t`: a text without the
// group separator, or one whose leading group does not start with 0
// ("0,035" is no grouped number, whatever the locale groups with).
bool groupingReadable(std::string_view t, const NumberLocale &locale)
{
    const std::string_view group = locale.groupSeparator;
    if (group.empty() || group == locale.decimalSeparator || t.find(group) == std::string_view::npos)
        return true;
    std::size_t i = 0;
    if (i < t.size() && (t[i] == '+' || t[i] == '-'))
        ++i;
    return i < t.size() && t[i] != '0';
}

const NumberLocale kPlain{".", ""};

} // namespace

std::optional<double> readNumber(std::string_view text, const NumberLocale &locale)
{
    const std::string_view t = trimBlanks(text);
    if (t.empty())
        return std::nullopt;

    // The user's locale first.
    if (groupingReadable(t, locale)) {
        if (std::optional<double> v = parseLocaleNumber(t, locale))
            return v;
    }

    // A single comma that groups nothing is a decimal comma.
    if (locale.decimalSeparator != "," && std::count(t.begin(), t.end(), ',') == 1) {
        std::string s(t);
        std::replace(s.begin(), s.end(), ',', '.');
        if (std::optional<double> v = parseLocaleNumber(s, kPlain))
            return v;
    }

    // The program's own reading: "." as the decimal point and blanks
    // anywhere ignored ("1 000").
    std::string compact;
    compact.reserve(t.size());
    for (char c : t) {
        if (!isBlank(c))
            compact += c;
    }
    return parseLocaleNumber(compact, kPlain);
}

TypedValue readTyped(std::string_view text, std::optional<Quantity> quantity, UnitSystem units,
                     const NumberLocale &locale)
{
    const std::string_view t = trimBlanks(text);
    if (t.empty())
        return TypedValue{0.0, true};  // an emptied box holds 0; nothing was misread

    if (std::optional<double> plain = readNumber(t, locale))
        return TypedValue{*plain, true};

    if (quantity) {
        if (const std::optional<StoredUnit> stored = storedUnitOf(*quantity)) {
            if (const UnitWord *unit = unitAtEnd(t, stored->kind)) {
                const std::string_view number = t.substr(0, t.size() - unit->text.size());
                if (std::optional<double> v = readNumber(number, locale))
                    return TypedValue{toShown(toStoredUnit(*v, *unit, *stored), *quantity, units), true};
            }
        }
    }
    return TypedValue{LeadingNumber(t), false};
}

std::string entryNote(EntryNoteKind kind, std::string_view caption, std::string_view typed, std::string_view written)
{
    const std::string_view t = trimBlanks(typed);
    std::string note(caption);
    note += ": ";
    if (t.empty() && kind == EntryNoteKind::RaisedToMinimum) {
        note += "an empty box takes the smallest value";
    } else {
        note += '"';
        note += t;
        note += '"';
        switch (kind) {
        case EntryNoteKind::NotReadWhole:
            note += " could not be read as a whole";
            break;
        case EntryNoteKind::RaisedToMinimum:
            note += " is less than the box takes";
            break;
        case EntryNoteKind::LoweredToMaximum:
            note += " is more than the box takes";
            break;
        }
    }
    note += "; it now holds ";
    note += written;
    note += '.';
    return note;
}

} // namespace kelvane
