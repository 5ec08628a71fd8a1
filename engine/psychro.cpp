#include "engine/psychro.h"

#include "model/lists.h"

#include <cmath>

namespace kelvane {
namespace {

constexpr double kAtmosphere = 101325.0;   // Pa
constexpr double kGravity = 9.80665;       // m/s², turns Pa into kgf/m²
constexpr double kDryAirGas = 29.27;       // kgf·m/(kg·K)
constexpr double kVapourLightness = 0.0129; // 1/29.27 − 1/47.1, rounded
constexpr double kAbsoluteZero = 273.0;    // the whole number, not 273.15

// The sun-facing formula; negative between the equator and about 20.18°.
double formulaS(double latitude)
{
    const double a = std::fabs(latitude);
    return 21.3 * a - 381.0 - 0.12 * std::pow(a, 2.0);
}

} // namespace

double SaturationPressure(double t)
{
    if (t <= 0.0)  // over ice, the branch point included
        return 100.0 * std::pow(10.0, std::log(t + 140.0) * 11.53 / std::log(10.0) - 23.9591);
    if (t > 0.0)   // over water
        return std::exp(23.7 - 4110.0 / (t + 238.0));
    return 0.0;    // NaN
}

namespace {

// Partial pressure of the vapour, Pa.
double vapourPressure(double t, double rh)
{
    return 0.01 * rh * SaturationPressure(t);
}

} // namespace

double MoistureContent(double t, double rh)
{
    const double pv = vapourPressure(t, rh);
    return (622.0 * pv / (kAtmosphere - pv)) * 0.001;
}

double AirEnthalpy(double t, double rh)
{
    const double d = MoistureContent(t, rh);
    // kcal/kg: dry air 0.24, latent heat at 0 °C 595, vapour 0.47.
    return 4.1868 * (0.24 * t + d * (595.0 + 0.47 * t));
}

double MoistAirHeat(double d) { return 4.1868 * (0.24 + 0.47 * d); }

double VaporisationHeat(double t) { return 4.1868 * (595.0 + 0.47 * t); }

bool AirExists(double t, double rh)
{
    return vapourPressure(t, rh) < kAtmosphere;
}

double AirDensity(double t, double rh)
{
    const double T = t + kAbsoluteZero;
    return (kAtmosphere / kGravity) / (T * kDryAirGas)
           - rh * kVapourLightness * 0.01 * (SaturationPressure(t) / kGravity) / T;
}

double SolarIntensity(std::string_view orientation, double latitude)
{
    // Three bands; the diagonal values change only strictly beyond ±20°.
    // NaN compares false everywhere and lands in the tropical band.
    const bool south = latitude < -20.0;
    const bool north = latitude > 20.0;
    const bool tropics = !south && !north;

    if (orientation == kZenith)
        return 640.0;
    if (orientation == "South") {
        if (north || (tropics && latitude > 0.0))
            return formulaS(latitude);
        return 0.0;
    }
    if (orientation == "South-East")
        return south ? 244.0 : north ? 419.0 : 0.0;
    if (orientation == "South-West")
        return south ? 267.0 : north ? 477.0 : 0.0;
    if (orientation == "East")
        return 465.0;
    if (orientation == "West")
        return 558.0;
    if (orientation == "North-East")
        return south ? 419.0 : north ? 244.0 : 0.0;
    if (orientation == "North-West")
        return south ? 477.0 : north ? 267.0 : 0.0;
    if (orientation == "North") {
        if (south || (tropics && latitude < 0.0))
            return formulaS(latitude);
        return 0.0;
    }
    return 0.0;
}

} // namespace kelvane
