#pragma once

// Units of measure.
//
// The project always stores International units: millimetres, whole
// degrees Celsius, per cent, watts, kJ/h and m³/h. The user may work in
// American units instead; the screens convert at the box, never in the
// record. A value typed in American units is converted to the stored unit
// ("to stored": x × factor, or °F → °C) and a stored value is converted
// for display by the inverse ("to shown"). Quantities whose American unit
// is the International one (power, exchange rate, percentages, counts)
// pass through unchanged.
//
// Two roundings meet here and differ on purpose:
//  - storing a typed value rounds to a whole number with halves to the
//    even neighbour (banker's rounding), so 2.5 stores 2 and 3.5 stores 4;
//  - showing a value rounds to the shown digits with halves away from
//    zero, so 0.25 W shows as 0.3 and -0.25 as -0.3, and never "-0.0".
// Both look at the value as a decimal reader would, to 15 significant
// digits: a double that is meant to be an exact half (100.35 is stored as
// 100.3499999999999943) counts as the half, and nothing else does. Digits
// past the fifteenth, where a value has them, are the double's own.
// Neither depends on the process's C locale.

#include "model/session.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace kelvane {

enum class Quantity {
    Length,                   // mm        | in
    Temperature,              // °C        | °F
    OutsideAirRate,           // m³/h      | cu.ft/min
    MiscHeatGain,             // kJ/h      | BTU/h
    Power,                    // W         | W
    ExchangeRate,             // changes/hour
    Percentage,               // %
    Count,                    // no unit text
    ReportHeat,               // W         | BTU/h (report figures, "0.0")
    InsulationThickness,      // mm        | in
    Conductivity,             // W/(m·°C)  | BTU/(h·ft·°F), "0.000"
    HeatTransferCoefficient,  // W/(m²·°C) | BTU/(h·sq.ft·°F), "0.000"
};

struct QuantityInfo {
    Quantity quantity;
    std::string_view internationalText;  // unit text, starting with a space, or empty
    std::string_view americanText;
    double factor;                       // American to stored: x × factor (1 = no conversion; unused for temperature)
    int decimals;                        // display format: 0 "0", 1 "0.0", 3 "0.000"
};

const QuantityInfo &quantityInfo(Quantity q);
std::string_view unitText(Quantity q, UnitSystem units);

// A stored value as the screens show it beside a product: converted to
// `units`, in its quantity's format, with the unit text ("100 mm",
// "0.020 BTU/(h ·ft ·°F)").
std::string shownFigure(double stored, Quantity q, UnitSystem units, std::string_view decimalSeparator = ".");

// Shown (in `units`) to stored, and stored to shown; neither rounds.
double toStored(double shown, Quantity q, UnitSystem units);
double toShown(double stored, Quantity q, UnitSystem units);

// Reads the number that begins `text`: blanks (space, tab, CR, LF) are
// skipped wherever they stand, then an optional sign, digits with at most
// one ".", and an optional exponent; reading stops at the first other
// character. No number gives 0. "1 000" gives 1000, "2,5" gives 2.
double LeadingNumber(std::string_view text);

// letter "F": °C to °F; letter "C": °F to °C; any other letter: 0.
double ConvertTemp(double value, std::string_view letter);

// Rounds to a whole number, halves to even, for storing. Empty when the
// result does not fit a 32-bit signed integer or the value is not a number.
std::optional<int32_t> roundForStore(double value);

// Rounds half away from zero to `decimals` digits (0 to 9) and writes the
// number with `decimalSeparator`, at least one digit before it and no
// grouping, however large. A result of zero is written without a sign.
// A value that is not a finite number (psychrometrics of a temperature
// read from a damaged file) is written as kNoFigure: no text of the
// program ever reads "NaN" or "Infinity".
inline constexpr std::string_view kNoFigure = "\u2014";
std::string formatFixed(double value, int decimals, std::string_view decimalSeparator = ".");

// The locale's number rules, as far as ParseNumber needs them.
struct NumberLocale {
    std::string decimalSeparator = ".";
    std::string groupSeparator = ",";
};

// Reads a whole text by the locale's rules. Empty when the text as a whole
// is no number in that locale; +-infinity when it is too large for a double.
std::optional<double> parseLocaleNumber(std::string_view text, const NumberLocale &locale);

// The reference editors' reading of a number: the locale's reading of the
// whole text, or LeadingNumber when the text is not a number as a whole;
// 0 when the number, read either way, is too large for a double. Always
// finite.
double ParseNumber(std::string_view text, const NumberLocale &locale);

// Column headings of the report by unit system.
std::string_view gainHeader(UnitSystem units);   // "Heat Gain (Watts)" | "Heat Gain (BTU/h)"
std::string_view loadHeader(UnitSystem units);   // "Heat Load (Watts)" | "Heat Load (BTU/h)"

} // namespace kelvane
