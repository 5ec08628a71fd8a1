#include "units/units.h"

#include "units/americanunits.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

namespace kelvane {
namespace {

namespace exact = american::exact;
namespace rounded = american::rounded;

// Display formats go no finer than this.
constexpr int kMaxDecimals = 9;
constexpr std::array<double, kMaxDecimals + 1> kPow10 = {1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9};

enum class Halves { AwayFromZero, ToEven };

// Adds one to a string of decimal digits ("" counts as 0).
void increment(std::string &digits)
{
    for (auto it = digits.rbegin(); it != digits.rend(); ++it) {
        if (*it != '9') {
            ++*it;
            return;
        }
        *it = '0';
    }
    digits.insert(digits.begin(), '1');
}

std::string withoutLeadingZeros(std::string digits)
{
    const auto first = digits.find_first_not_of('0');
    return first == std::string::npos ? std::string("0") : digits.substr(first);
}

// The digits `kept`, which the digits `rest` follow, rounded to a whole
// number of their last place. A "5" followed by nothing but zeros is a
// tie.
std::string roundDigits(std::string kept, std::string_view rest, Halves halves)
{
    const char first = rest.empty() ? '0' : rest[0];
    const bool tie = first == '5' && rest.find_first_not_of('0', 1) == std::string_view::npos;
    const bool odd = !kept.empty() && (kept.back() - '0') % 2 == 1;
    if (first > '5' || (first == '5' && (!tie || halves == Halves::AwayFromZero || odd)))
        increment(kept);
    return withoutLeadingZeros(std::move(kept));
}

// A finite, non-negative value rounded to `decimals` places, as the digits
// of a whole number of last-place units ("1004" for 100.35 and one place).
//
// Halves are judged on the value read to 15 significant digits, as a
// decimal reader reads it: values reach us after chains of arithmetic, so
// 100.35 may arrive as 100.34999999999999, and 15 digits (all a double
// holds for certain) read it as the half it was meant to be. Off a half
// that reading rounds exactly as the binary value does: a half-way point
// of the kept digits lies on its 15-digit grid, and the value is closer
// to the reading than the grid's spacing. Where the kept digits reach
// past the fifteenth, they are the double's own, exactly.
std::string roundedUnits(double magnitude, int decimals, Halves halves)
{
    const auto d = static_cast<std::size_t>(decimals);

    // Most values are far from a half: the scaled value decides at once.
    // The margin is twenty times the width of a 15-digit half and far
    // wider than the error of the one multiplication.
    const double scaled = magnitude * kPow10[d];
    if (scaled < 1e12) {
        const double n = std::floor(scaled);
        const double offHalf = scaled - n - 0.5;
        if (std::fabs(offHalf) > std::fmax(scaled, 1.0) * 1e-13) {
            char buf[24];
            const auto end = std::to_chars(buf, buf + sizeof buf,
                                           static_cast<uint64_t>(n) + (offHalf > 0 ? 1u : 0u)).ptr;
            return std::string(buf, end);
        }
    }

    // "d.dddddddddddddde+x": 15 significant digits, locale-free.
    char sci[32];
    const auto sciEnd = std::to_chars(sci, sci + sizeof sci, magnitude, std::chars_format::scientific, 14).ptr;
    const std::string_view reading(sci, static_cast<std::size_t>(sciEnd - sci));
    const std::size_t e = reading.find('e');
    std::string digits(1, reading[0]);
    digits += reading.substr(2, e - 2);
    int exponent = 0;
    std::from_chars(reading.data() + e + 2, reading.data() + reading.size(), exponent);  // past 'e' and sign
    if (reading[e + 1] == '-')
        exponent = -exponent;

    // Digit i stands for 10^(exponent - i); the first one dropped is k.
    const long k = static_cast<long>(exponent) + decimals + 1;
    if (k < 0)
        return "0";  // below a tenth of the last kept unit
    if (k < static_cast<long>(digits.size())) {
        const auto at = static_cast<std::size_t>(k);
        return roundDigits(digits.substr(0, at), std::string_view(digits).substr(at), halves);
    }

    // Past the fifteenth digit. Such a value is at least 1e5 (1e14 units of
    // at most nine decimals), so its binary fraction ends within 40
    // decimals and this expansion is exact. 309 integer digits at most.
    char fixed[400];
    const auto fixedEnd = std::to_chars(fixed, fixed + sizeof fixed, magnitude, std::chars_format::fixed, 40).ptr;
    const std::string_view exact(fixed, static_cast<std::size_t>(fixedEnd - fixed));
    const std::size_t point = exact.find('.');
    std::string kept(exact.substr(0, point));
    kept += exact.substr(point + 1, d);
    return roundDigits(std::move(kept), exact.substr(point + 1 + d), halves);
}

} // namespace

std::optional<int32_t> roundForStore(double value)
{
    // Beyond this nothing rounds into the 32-bit range.
    if (!std::isfinite(value) || std::fabs(value) >= 2147483649.0)
        return std::nullopt;
    const std::string units = roundedUnits(std::fabs(value), 0, Halves::ToEven);
    int64_t n = 0;
    std::from_chars(units.data(), units.data() + units.size(), n);
    const int64_t r = value < 0 ? -n : n;
    if (r < INT32_MIN || r > INT32_MAX)
        return std::nullopt;
    return static_cast<int32_t>(r);
}

std::string formatFixed(double value, int decimals, std::string_view decimalSeparator)
{
    if (std::isnan(value))
        return "NaN";
    if (std::isinf(value))
        return value < 0 ? "-Infinity" : "Infinity";
    decimals = std::clamp(decimals, 0, kMaxDecimals);

    const std::string all = roundedUnits(std::fabs(value), decimals, Halves::AwayFromZero);
    std::string out;
    out.reserve(all.size() + 4);
    if (value < 0 && all != "0")
        out += '-';
    const auto d = static_cast<std::size_t>(decimals);
    if (all.size() <= d) {
        out += '0';
        if (d > 0) {
            out += decimalSeparator;
            out.append(d - all.size(), '0');
            out += all;
        }
    } else {
        out += std::string_view(all).substr(0, all.size() - d);
        if (d > 0) {
            out += decimalSeparator;
            out += std::string_view(all).substr(all.size() - d);
        }
    }
    return out;
}

namespace {

// Unit texts and factors of every quantity, in the order of the Quantity
// enumeration. The factor turns an American value into the stored unit;
// temperatures convert through ConvertTemp instead.
constexpr std::array<QuantityInfo, 12> kQuantities = {{
    {Quantity::Length, " mm", " in", exact::kMillimetresPerInch, 0},
    {Quantity::Temperature, " °C", " °F", 1.0, 0},
    {Quantity::OutsideAirRate, " cu.m/h", " cu.ft/min", rounded::kCubicMetresPerHourPerCfm, 0},
    {Quantity::MiscHeatGain, " kJ/h", " BTU/h", rounded::kKilojoulesPerBtu, 0},
    {Quantity::Power, " W", " W", 1.0, 0},
    {Quantity::ExchangeRate, " changes/hour", " changes/hour", 1.0, 0},
    {Quantity::Percentage, " %", " %", 1.0, 0},
    {Quantity::Count, "", "", 1.0, 0},
    // The report names its unit in the column headings, not after figures.
    {Quantity::ReportHeat, "", "", rounded::kWattsPerBtuh, 1},
    {Quantity::InsulationThickness, " mm", " in", exact::kMillimetresPerInch, 0},
    {Quantity::Conductivity, " W/(m ·°C)", " BTU/(h ·ft ·°F)", rounded::kConductivity, 3},
    {Quantity::HeatTransferCoefficient, " W/(sq.m ·°C)", " BTU/(h ·sq.ft ·°F)", rounded::kUValue, 3},
}};

constexpr bool tableFollowsEnum()
{
    for (std::size_t i = 0; i < kQuantities.size(); ++i) {
        if (static_cast<std::size_t>(kQuantities[i].quantity) != i)
            return false;
    }
    return true;
}
static_assert(tableFollowsEnum(), "kQuantities must list the quantities in enumeration order");

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }
bool isDigit(char c) { return c >= '0' && c <= '9'; }

// A decimal number gathered digit by digit: its significant digits, how
// many of them follow the decimal point, its sign and exponent. Both
// readers below fill one, and it turns into a double in one place.
class DecimalText {
public:
    void negative() { m_negative = true; }
    void digit(char c, bool fraction)
    {
        m_anyDigit = true;
        if (fraction)
            ++m_fractionDigits;
        if (m_digits.empty() && c == '0')
            return;  // leading zeros carry no value
        m_digits += c;
    }
    bool anyDigit() const { return m_anyDigit; }

    void exponentSign(bool negative) { m_exponentNegative = negative; }
    void exponentDigit(char c)
    {
        // Saturate far beyond any count of digits a text can hold, so that
        // the exponent still outweighs them (a 0 with 150000 more digits
        // and e-100000000 is still 0), without overflowing.
        if (m_exponent < kExponentLimit)
            m_exponent = m_exponent * 10 + (c - '0');
    }

    // Correctly rounded and independent of the C locale; too large gives
    // +-infinity, too small gives 0.
    double value() const
    {
        if (m_digits.empty())
            return 0.0;
        const long long exponent = (m_exponentNegative ? -m_exponent : m_exponent) - m_fractionDigits;
        std::string text = m_digits;
        text += 'e';
        text += std::to_string(exponent);
        double v = 0.0;
        const auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
        (void)ptr;
        if (ec == std::errc::result_out_of_range) {
            const long long firstDigitPlace = static_cast<long long>(m_digits.size()) - 1 + exponent;
            v = firstDigitPlace >= 0 ? std::numeric_limits<double>::infinity() : 0.0;
        }
        return m_negative ? -v : v;
    }

private:
    std::string m_digits;
    static constexpr long long kExponentLimit = 100'000'000'000'000'000LL;
    long long m_fractionDigits = 0;
    long long m_exponent = 0;
    bool m_exponentNegative = false;
    bool m_negative = false;
    bool m_anyDigit = false;
};

// A character sequence with blanks taken out, read one character at a time.
class BlankSkipper {
public:
    explicit BlankSkipper(std::string_view text) : m_text(text) { skip(); }
    bool atEnd() const { return m_pos >= m_text.size(); }
    char peek() const { return atEnd() ? '\0' : m_text[m_pos]; }
    void next()
    {
        ++m_pos;
        skip();
    }
    // Position and restore, to undo an exponent mark without digits.
    std::size_t mark() const { return m_pos; }
    void reset(std::size_t pos) { m_pos = pos; }

private:
    void skip()
    {
        while (m_pos < m_text.size() && isBlank(m_text[m_pos]))
            ++m_pos;
    }
    std::string_view m_text;
    std::size_t m_pos = 0;
};

bool startsWith(std::string_view text, std::size_t pos, std::string_view what)
{
    return !what.empty() && text.substr(pos, what.size()) == what;
}

// Spaces that locales use to group digits: no-break and narrow no-break.
// Where the locale groups with them, a plain typed space is taken too.
bool isSpaceGroupSeparator(std::string_view sep)
{
    return sep == " " || sep == "\u00A0" || sep == "\u202F";
}

} // namespace

const QuantityInfo &quantityInfo(Quantity q)
{
    return kQuantities[static_cast<std::size_t>(q)];
}

std::string shownFigure(double stored, Quantity q, UnitSystem units, std::string_view decimalSeparator)
{
    return formatFixed(toShown(stored, q, units), quantityInfo(q).decimals, decimalSeparator) +
           std::string(unitText(q, units));
}

std::string_view unitText(Quantity q, UnitSystem units)
{
    const QuantityInfo &info = quantityInfo(q);
    return units == UnitSystem::American ? info.americanText : info.internationalText;
}

double toStored(double shown, Quantity q, UnitSystem units)
{
    if (units != UnitSystem::American)
        return shown;
    if (q == Quantity::Temperature)
        return ConvertTemp(shown, "C");
    return shown * quantityInfo(q).factor;
}

double toShown(double stored, Quantity q, UnitSystem units)
{
    if (units != UnitSystem::American)
        return stored;
    if (q == Quantity::Temperature)
        return ConvertTemp(stored, "F");
    return stored / quantityInfo(q).factor;
}

double LeadingNumber(std::string_view text)
{
    BlankSkipper in(text);
    DecimalText number;
    if (in.peek() == '+' || in.peek() == '-') {
        if (in.peek() == '-')
            number.negative();
        in.next();
    }
    bool fraction = false;
    for (;;) {
        const char c = in.peek();
        if (isDigit(c)) {
            number.digit(c, fraction);
        } else if (c == '.' && !fraction) {
            fraction = true;
        } else {
            break;
        }
        in.next();
    }
    if (!number.anyDigit())
        return 0.0;
    if (in.peek() == 'e' || in.peek() == 'E') {
        const std::size_t beforeMark = in.mark();
        in.next();
        bool negative = false;
        if (in.peek() == '+' || in.peek() == '-') {
            negative = in.peek() == '-';
            in.next();
        }
        if (isDigit(in.peek())) {
            number.exponentSign(negative);
            while (isDigit(in.peek())) {
                number.exponentDigit(in.peek());
                in.next();
            }
        } else {
            in.reset(beforeMark);  // "12 each": the 'e' is not an exponent
        }
    }
    return number.value();
}

double ConvertTemp(double value, std::string_view letter)
{
    if (letter == "F")
        return exact::kFahrenheitPerCelsius * value + exact::kFahrenheitAtZeroCelsius;
    if (letter == "C")
        return (value - exact::kFahrenheitAtZeroCelsius) / exact::kFahrenheitPerCelsius;
    return 0.0;
}

std::optional<double> parseLocaleNumber(std::string_view text, const NumberLocale &locale)
{
    // Blanks around the number are allowed, not inside it (except as the
    // locale's group separator).
    std::size_t begin = 0;
    std::size_t end = text.size();
    while (begin < end && isBlank(text[begin]))
        ++begin;
    while (end > begin && isBlank(text[end - 1]))
        --end;
    const std::string_view t = text.substr(begin, end - begin);
    const std::string_view dec = locale.decimalSeparator;
    const std::string_view group = locale.groupSeparator == locale.decimalSeparator
        ? std::string_view{} : std::string_view{locale.groupSeparator};
    const bool spaceGroups = isSpaceGroupSeparator(group);

    DecimalText number;
    std::size_t i = 0;
    if (i < t.size() && (t[i] == '+' || t[i] == '-')) {
        if (t[i] == '-')
            number.negative();
        ++i;
    }

    // Integer part: the first group has 1 to 3 digits when grouping is
    // used, every later group exactly 3; "1.000" is a thousand where "."
    // groups, but "2.5" there is no number as a whole.
    int groupDigits = 0;
    bool grouped = false;
    bool anyInteger = false;
    while (i < t.size()) {
        if (isDigit(t[i])) {
            number.digit(t[i], false);
            ++groupDigits;
            anyInteger = true;
            ++i;
            continue;
        }
        std::size_t sepLength = 0;
        if (startsWith(t, i, group))
            sepLength = group.size();
        else if (spaceGroups && t[i] == ' ')
            sepLength = 1;
        if (sepLength == 0 || startsWith(t, i, dec))
            break;
        if (groupDigits == 0 || (grouped && groupDigits != 3) || groupDigits > 3)
            return std::nullopt;
        grouped = true;
        groupDigits = 0;
        i += sepLength;
        if (i >= t.size() || !isDigit(t[i]))
            return std::nullopt;
    }
    if (grouped && groupDigits != 3)
        return std::nullopt;

    bool anyFraction = false;
    if (startsWith(t, i, dec)) {
        i += dec.size();
        while (i < t.size() && isDigit(t[i])) {
            number.digit(t[i], true);
            anyFraction = true;
            ++i;
        }
    }
    if (!anyInteger && !anyFraction)
        return std::nullopt;

    if (i < t.size() && (t[i] == 'e' || t[i] == 'E')) {
        ++i;
        bool negative = false;
        if (i < t.size() && (t[i] == '+' || t[i] == '-')) {
            negative = t[i] == '-';
            ++i;
        }
        if (i >= t.size() || !isDigit(t[i]))
            return std::nullopt;
        number.exponentSign(negative);
        while (i < t.size() && isDigit(t[i]))
            number.exponentDigit(t[i++]);
    }
    if (i != t.size())
        return std::nullopt;
    return number.value();
}

double ParseNumber(std::string_view text, const NumberLocale &locale)
{
    const std::optional<double> whole = parseLocaleNumber(text, locale);
    const double value = whole ? *whole : LeadingNumber(text);
    return std::isfinite(value) ? value : 0.0;
}

std::string_view gainHeader(UnitSystem units)
{
    return units == UnitSystem::American ? "Heat Gain (BTU/h)" : "Heat Gain (Watts)";
}

std::string_view loadHeader(UnitSystem units)
{
    return units == UnitSystem::American ? "Heat Load (BTU/h)" : "Heat Load (Watts)";
}

} // namespace kelvane
