#include "units/units.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstdio>

namespace kelvane {
namespace {

// A value is taken as an exact half when its fraction lies within this
// relative distance of .5. Values reach the formatter after a chain of
// multiplications, each adding up to half a unit in the last place, so
// 100.35 may arrive as 100.34999999999999. 1e-14 is about 45 units in the
// last place: wide enough for any chain in the engine, far too narrow to
// move a value a reader would call "not a half". It matches reading the
// value to 15 significant digits, as a decimal reader would.
constexpr double kHalfTolerance = 1e-14;

bool isHalf(double fraction, double magnitude)
{
    return std::fabs(fraction - 0.5) <= std::fmax(magnitude, 1.0) * kHalfTolerance;
}

constexpr std::array<double, 10> kPow10 = {1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9};

} // namespace

std::optional<int32_t> roundForStore(double value)
{
    if (!std::isfinite(value))
        return std::nullopt;
    const double n = std::floor(value);
    const double fraction = value - n;
    double r;
    if (isHalf(fraction, std::fabs(value)))
        r = std::fmod(n, 2.0) == 0.0 ? n : n + 1.0;  // halves to the even neighbour
    else
        r = fraction < 0.5 ? n : n + 1.0;
    if (r < -2147483648.0 || r > 2147483647.0)
        return std::nullopt;
    return static_cast<int32_t>(r);
}

std::string formatFixed(double value, int decimals, std::string_view decimalSeparator)
{
    if (std::isnan(value))
        return "NaN";
    if (std::isinf(value))
        return value < 0 ? "-Infinity" : "Infinity";
    if (decimals < 0)
        decimals = 0;
    if (decimals >= static_cast<int>(kPow10.size()))
        decimals = static_cast<int>(kPow10.size()) - 1;

    const double scaled = std::fabs(value) * kPow10[static_cast<std::size_t>(decimals)];
    if (scaled >= 9.0e18) {
        // Beyond exact integers: digits past 15 are noise anyway.
        char buf[400];
        std::snprintf(buf, sizeof buf, "%.*f", decimals, value);
        std::string s = buf;
        if (auto dot = s.find('.'); dot != std::string::npos)
            s.replace(dot, 1, decimalSeparator);
        return s;
    }

    const double n = std::floor(scaled);
    const double fraction = scaled - n;
    const bool up = isHalf(fraction, scaled) || fraction > 0.5;  // halves away from zero
    const auto digits = static_cast<unsigned long long>(n) + (up ? 1ULL : 0ULL);

    char buf[32];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, digits);
    (void)ec;
    std::string_view all(buf, static_cast<std::size_t>(end - buf));

    std::string out;
    out.reserve(all.size() + 4);
    if (value < 0 && digits != 0)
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
        out += all.substr(0, all.size() - d);
        if (d > 0) {
            out += decimalSeparator;
            out += all.substr(all.size() - d);
        }
    }
    return out;
}

} // namespace kelvane
