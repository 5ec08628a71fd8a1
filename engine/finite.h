#pragma once

#include <cmath>

namespace kelvane {

// A figure that the inputs leave without a finite value counts as 0 and
// marks the calculation as made from invalid input, so that no NaN or
// infinity ever reaches a sum or a display text.
inline double finiteOrZero(double x, bool *invalid)
{
    if (std::isfinite(x))
        return x;
    if (invalid)
        *invalid = true;
    return 0.0;
}

// Total of a temperature part and a solar part, each counted as 0 when not
// finite; `solar` receives the solar part as counted. Should the sum of
// two finite parts overflow, the whole gain counts as 0.
inline double finiteSum(double temperature, double solarPart, double &solar, bool *invalid)
{
    temperature = finiteOrZero(temperature, invalid);
    solarPart = finiteOrZero(solarPart, invalid);
    const double total = temperature + solarPart;
    if (!std::isfinite(total)) {
        if (invalid)
            *invalid = true;
        solar = 0.0;
        return 0.0;
    }
    solar = solarPart;
    return total;
}

} // namespace kelvane
