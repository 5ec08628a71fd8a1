#pragma once

#include <string_view>

namespace kelvane {

// Saturation vapour pressure of water, Pa, at t °C (over ice at and below 0).
double SaturationPressure(double t);
// Density of moist air at standard pressure, kg/m³ (t °C, rh %).
double AirDensity(double t, double rh);
// Specific enthalpy of moist air, kJ per kg of dry air (t °C, rh %).
double AirEnthalpy(double t, double rh);
// Solar heat intensity on a surface, W/m²; may be negative near the
// equator (callers clamp their gains at zero). Orientation names are
// compared exactly; "Zenith" is a horizontal surface.
double SolarIntensity(std::string_view orientation, double latitude);

} // namespace kelvane
