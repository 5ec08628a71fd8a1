#pragma once

#include <string_view>

namespace kelvane {

// Saturation vapour pressure of water, Pa, at t °C (over ice at and below 0).
double SaturationPressure(double t);
// Density of moist air at standard pressure, kg/m³ (t °C, rh %).
double AirDensity(double t, double rh);
// Specific enthalpy of moist air, kJ per kg of dry air (t °C, rh %).
double AirEnthalpy(double t, double rh);
// Moisture content of moist air, kg of water per kg of dry air (t °C,
// rh %): the d that AirEnthalpy computes with.
double MoistureContent(double t, double rh);
// The two terms of AirEnthalpy's bracket, in kJ: the heat of one kg of
// dry air with d kg of vapour per kelvin, 4.1868 × (0.24 + 0.47 × d), and
// the heat that turns one kg of water into vapour at t °C,
// 4.1868 × (595 + 0.47 × t). The difference of two enthalpies splits
// exactly into sensible and latent parts with them:
//   h(t1, d1) − h(t2, d2) = MoistAirHeat(d1) × (t1 − t2) + (d1 − d2) × VaporisationHeat(t2)
double MoistAirHeat(double d);
double VaporisationHeat(double t);
// Whether air of t °C and rh % can exist at standard pressure: its vapour
// pressure stays below the atmosphere's (100 °C at 100 % does not). The
// two formulas above still give numbers beyond it, but of no real air.
bool AirExists(double t, double rh);
// Solar heat intensity on a surface, W/m²; may be negative near the
// equator (callers clamp their gains at zero). Orientation names are
// compared exactly; "Zenith" is a horizontal surface.
double SolarIntensity(std::string_view orientation, double latitude);

} // namespace kelvane
