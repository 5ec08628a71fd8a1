// The number texts: reading a leading number (held against strtod),
// reading a whole text by a locale's rules, ParseNumber's contract, the
// display format read back, and store rounding.
//
// Input: the bytes are the text. Their first eight bytes are also a
// double to format and to round, and the ninth chooses the decimals and
// the separator.

#include "fuzzcheck.h"

#include "units/units.h"

#include <array>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>

using namespace kelvane;

namespace {

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }
bool isDigit(char c) { return c >= '0' && c <= '9'; }

// strtod of exactly these characters, or nothing when it does not take
// them all. The C library rounds correctly and knows no grouping.
std::optional<double> cValue(const std::string &text)
{
    if (text.empty())
        return std::nullopt;
    char *end = nullptr;
    const double v = std::strtod(text.c_str(), &end);
    if (end != text.c_str() + text.size())
        return std::nullopt;
    return v;
}

// The leading number as the rule describes it, found independently of
// the code under test: blanks out, then sign, digits with one point, an
// exponent only when digits follow its mark. strtod turns it into a
// value.
double referenceLeadingNumber(std::string_view text)
{
    std::string t;
    for (char c : text) {
        if (!isBlank(c))
            t += c;
    }
    std::size_t i = 0;
    if (i < t.size() && (t[i] == '+' || t[i] == '-'))
        ++i;
    bool digits = false, point = false;
    for (; i < t.size(); ++i) {
        if (isDigit(t[i]))
            digits = true;
        else if (t[i] == '.' && !point)
            point = true;
        else
            break;
    }
    if (!digits)
        return 0.0;
    if (i < t.size() && (t[i] == 'e' || t[i] == 'E')) {
        std::size_t j = i + 1;
        if (j < t.size() && (t[j] == '+' || t[j] == '-'))
            ++j;
        if (j < t.size() && isDigit(t[j])) {
            while (j < t.size() && isDigit(t[j]))
                ++j;
            i = j;
        }
    }
    return *cValue(t.substr(0, i));
}

void checkLeadingNumber(std::string_view text)
{
    const double ours = LeadingNumber(text);
    const double reference = referenceLeadingNumber(text);
    char detail[128];
    std::snprintf(detail, sizeof detail, "LeadingNumber %.17g, strtod %.17g", ours, reference);
    FUZZ_CHECK(ours == reference, detail);
}

const std::array<NumberLocale, 5> kLocales = {{
    {".", ","},
    {",", "."},
    {",", "\u202F"},  // narrow no-break space; a typed space groups too
    {".", "\u2019"},  // a multi-byte group separator
    {",", ""},        // no grouping
}};

std::string trimmed(std::string_view text)
{
    std::size_t b = 0, e = text.size();
    while (b < e && isBlank(text[b]))
        ++b;
    while (e > b && isBlank(text[e - 1]))
        --e;
    return std::string(text.substr(b, e - b));
}

std::string replaced(std::string text, std::string_view what, std::string_view with)
{
    if (what.empty())
        return text;
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + with.size()))
        text.replace(at, what.size(), with);
    return text;
}

void checkLocale(std::string_view text, const NumberLocale &locale)
{
    const std::optional<double> whole = parseLocaleNumber(text, locale);
    const double parsed = ParseNumber(text, locale);
    FUZZ_CHECK(std::isfinite(parsed), "ParseNumber gave " + std::to_string(parsed));
    const double expected = whole ? *whole : LeadingNumber(text);
    FUZZ_CHECK(parsed == (std::isfinite(expected) ? expected : 0.0), "ParseNumber does not follow its contract");
    if (!whole)
        return;

    // The same number without groups and with a point: the C library's
    // reading of it must agree to the last bit.
    std::string plain = trimmed(text);
    plain = replaced(plain, locale.groupSeparator, "");
    if (locale.groupSeparator == "\u202F" || locale.groupSeparator == "\u00A0" || locale.groupSeparator == " ")
        plain = replaced(plain, " ", "");
    plain = replaced(plain, locale.decimalSeparator, ".");
    const std::optional<double> c = cValue(plain);
    FUZZ_CHECK(c && *c == *whole, "locale reading of \"" + std::string(text) + "\" as \"" + plain + "\"");
}

// Whether |x| read to 15 significant digits is a half at the digit after
// `decimals` places: the one case where rounding may part from printf's.
bool fifteenDigitHalf(double x, int decimals)
{
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.14e", std::fabs(x));
    const std::string s = buf;
    const std::size_t e = s.find('e');
    const std::string digits = s.substr(0, 1) + s.substr(2, e - 2);
    const int exponent = std::atoi(s.c_str() + e + 1);
    const long k = static_cast<long>(exponent) + decimals + 1;
    return k >= 0 && k < static_cast<long>(digits.size()) && digits[static_cast<std::size_t>(k)] == '5'
           && digits.find_first_not_of('0', static_cast<std::size_t>(k) + 1) == std::string::npos;
}

// Whether |x| is exactly half-way between two values of `decimals`
// places, where printf rounds to even and the display away from zero.
bool exactTie(double x, int decimals)
{
    char buf[400];
    std::snprintf(buf, sizeof buf, "%.*f", decimals + 60, std::fabs(x));
    const std::string s = buf;
    const std::size_t at = s.find('.') + 1 + static_cast<std::size_t>(decimals);
    return s[at] == '5' && s.find_first_not_of('0', at + 1) == std::string::npos;
}

// Whether the first decimal text (as printf writes it, same decimals)
// stands further from zero than the second. Compared as digits: near
// 1e16 both may read as the same double.
bool largerMagnitude(std::string_view a, std::string_view b)
{
    if (a.starts_with('-'))
        a.remove_prefix(1);
    if (b.starts_with('-'))
        b.remove_prefix(1);
    return a.size() != b.size() ? a.size() > b.size() : a > b;
}

void checkDisplay(double x, int decimals, const std::string &separator)
{
    const std::string text = formatFixed(x, decimals, separator);
    if (!std::isfinite(x)) {
        FUZZ_CHECK(text == kNoFigure, text);
        return;
    }
    char printed[400];
    std::snprintf(printed, sizeof printed, "%.*f", decimals, x);
    const std::string point = replaced(text, separator, ".");
    char detail[600];
    std::snprintf(detail, sizeof detail, "formatFixed(%.17g, %d) = \"%s\", printf \"%s\"", x, decimals, text.c_str(),
                  printed);

    // Its shape: no grouping, the separator only with decimals, no "-0".
    FUZZ_CHECK(text.find(separator) == (decimals > 0 ? text.size() - static_cast<std::size_t>(decimals) - separator.size()
                                                     : std::string::npos),
               detail);
    FUZZ_CHECK(!text.starts_with('-') || point.find_first_of("123456789") != std::string::npos, detail);

    // printf rounds the binary value correctly (but may write "-0.0" and
    // takes ties to even); only a value that reads as a half to 15 digits,
    // or is one exactly, may differ, and then only by rounding away from
    // zero.
    std::string reference = printed;
    if (reference.starts_with('-') && reference.find_first_of("123456789") == std::string::npos)
        reference.erase(0, 1);
    if (point != reference) {
        FUZZ_CHECK(fifteenDigitHalf(x, decimals) || exactTie(x, decimals), detail);
        FUZZ_CHECK(largerMagnitude(point, reference), detail);
    }

    // Read back by the locale's rules, it is the number it shows, within
    // half a shown unit of x (and the width of a 15-digit half).
    const std::optional<double> back = parseLocaleNumber(text, NumberLocale{separator, "'"});
    FUZZ_CHECK(back && *back == std::strtod(point.c_str(), nullptr), detail);
    FUZZ_CHECK(std::fabs(*back - x) <= 0.5 * std::pow(10.0, -decimals) * (1 + 1e-9) + std::fabs(x) * 1e-14, detail);
}

void checkStore(double x)
{
    const std::optional<int32_t> stored = roundForStore(x);
    char detail[128];
    std::snprintf(detail, sizeof detail, "roundForStore(%.17g) = %s", x,
                  stored ? std::to_string(*stored).c_str() : "nothing");
    const double even = std::nearbyint(x);  // halves to even in the default rounding mode
    if (!stored) {
        FUZZ_CHECK(!std::isfinite(x) || even < -2147483648.0 || even > 2147483647.0 || fifteenDigitHalf(x, 0), detail);
        return;
    }
    const double n = *stored;
    if (n != even) {
        // Only a 15-digit half parts from the binary rounding, to the even
        // neighbour.
        FUZZ_CHECK(fifteenDigitHalf(x, 0) && std::fmod(n, 2.0) == 0.0 && std::fabs(n - x) < 0.51, detail);
    }
    // Storing and showing agree but at a half.
    FUZZ_CHECK(formatFixed(x, 0) == std::to_string(*stored) || fifteenDigitHalf(x, 0), detail);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char *>(data), size);
    checkLeadingNumber(text);
    for (const NumberLocale &locale : kLocales)
        checkLocale(text, locale);

    if (size >= 9) {
        double x;
        std::memcpy(&x, data, sizeof x);
        static const std::array<std::string, 3> separators = {".", ",", "\u066B"};
        checkDisplay(x, data[8] % 10, separators[(data[8] / 10) % separators.size()]);
        checkStore(x);
    }
    // The text's own number, shown and stored.
    const double leading = LeadingNumber(text);
    checkDisplay(leading, 1, ",");
    checkStore(leading);
    return 0;
}
