#pragma once

// The factors between American units and the International ones the
// project stores and the engine computes in. Every conversion of the
// program takes its factor from here.
//
// Two kinds live apart on purpose:
//  - exact: the units' legal definitions (an inch is 25.4 mm, a pound
//    0.45359237 kg, a degree Fahrenheit 1/1.8 of a degree Celsius);
//  - rounded: the program's own factors, three or four digits, which the
//    numeric boxes and the report have always converted with. They are
//    part of every figure a user has seen and saved (2 in stores 51 mm,
//    a report figure in BTU/h is W / 0.293), so they stay as they are.
// The worked figures mix the two (see `derived`): the report's rounded
// BTU/h over exact lengths and masses, so that a worked line in American
// units ends on the report's own figure.

namespace kelvane::american {

namespace exact {

inline constexpr double kMillimetresPerInch = 25.4;
inline constexpr double kMillimetresPerFoot = 304.8;
inline constexpr double kMetresPerFoot = 0.3048;
inline constexpr double kSquareMetresPerSquareFoot = kMetresPerFoot * kMetresPerFoot;  // 0.09290304
inline constexpr double kCubicMetresPerCubicFoot = kSquareMetresPerSquareFoot * kMetresPerFoot;
inline constexpr double kCubicMetresPerHourPerCfm = kCubicMetresPerCubicFoot * 60.0;
inline constexpr double kKilogramsPerPound = 0.45359237;

// °F = °C × 1.8 + 32; a temperature difference converts by the 1.8 alone.
inline constexpr double kFahrenheitPerCelsius = 1.8;
inline constexpr double kFahrenheitAtZeroCelsius = 32.0;
inline constexpr double kKelvinPerRankine = 1.0 / kFahrenheitPerCelsius;

// A ton of refrigeration.
inline constexpr double kBtuhPerTon = 12000.0;

} // namespace exact

namespace rounded {

// The report's heat unit: a figure in BTU/h is W / 0.293.
inline constexpr double kWattsPerBtuh = 0.293;
// The same BTU per hour in kJ/h (0.293 W × 3.6 s·kJ/(h·W·1000)).
inline constexpr double kKilojoulesPerBtu = 1.0548;
static_assert(kKilojoulesPerBtu == kWattsPerBtuh * 3.6, "one BTU, whether counted in W·h or in kJ");

// The numeric boxes' factors, American to stored.
inline constexpr double kCubicMetresPerHourPerCfm = 1.699;
inline constexpr double kConductivity = 1.73;  // W/(m·°C) per BTU/(h·ft·°F)
inline constexpr double kUValue = 5.68;       // W/(m²·°C) per BTU/(h·ft²·°F)

} // namespace rounded

namespace derived {

// W/(m²·°C) per BTU/(h·ft²·°F), and the like, on the report's BTU/h.
inline constexpr double kUValue =
    rounded::kWattsPerBtuh / (exact::kSquareMetresPerSquareFoot * exact::kKelvinPerRankine);
inline constexpr double kConductivity =
    rounded::kWattsPerBtuh / (exact::kMetresPerFoot * exact::kKelvinPerRankine);
inline constexpr double kIntensity =
    rounded::kWattsPerBtuh / exact::kSquareMetresPerSquareFoot;  // W/m² per BTU/(h·ft²)
inline constexpr double kEnthalpy =
    rounded::kKilojoulesPerBtu / exact::kKilogramsPerPound;  // kJ/kg per BTU/lb
inline constexpr double kDensity =
    exact::kKilogramsPerPound / exact::kCubicMetresPerCubicFoot;  // kg/m³ per lb/ft³

} // namespace derived

} // namespace kelvane::american
