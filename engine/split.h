#pragma once

// Sensible and latent load: the figures a cooling unit is chosen by.
//
// Every row of the report splits into the heat that warms the room air
// (sensible) and the heat carried in as moisture (latent). The split comes
// from the gain functions themselves (worked.h: the `split` members), from
// the very values the row's figure was computed with:
//  - surfaces, apertures, electric appliances and miscellaneous sources are
//    sensible only (the miscellaneous sources are entered as heat alone;
//    a source that gives off steam, such as cooking, would need its
//    moisture entered separately, which the record has no field for);
//  - ventilation and infiltration split the air's enthalpy difference by
//    the terms of the enthalpy formula (psychro.h), so that
//    sensible + latent is the row's figure; a row clamped at zero is 0 + 0;
//  - people split their total heat by the occupant table below;
//  - the supplementary lump splits as the gains it is a share of, the
//    safety margin as the total gain.
//
// From the room's sensible and latent load follow the sensible heat ratio,
// the moisture the unit must remove and the supply airflow that removes
// the sensible load at a supply air temperature of the user's choice.

#include "engine/worked.h"
#include "engine/workedtext.h"
#include "model/session.h"

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace kelvane {

// Sensible and latent heat of one occupant at rest in a room of 24 °C,
// per activity of the Regime screen: the row of the source whose total
// (adjusted for a mixed group of men and women) is nearest the heat the
// calculation gives per person at 22 to 28 °C (102, 132 and 248 W).
struct OccupantHeat {
    std::string_view activity;   // "Low", "Moderate", "High"
    std::string_view sourceRow;  // the degree of activity as the source names it
    double total;                // W per person
    double sensible;
    double latent;
};

inline constexpr std::array<OccupantHeat, 3> kOccupantHeat = {{
    {"Low", "Seated at theater, night", 105.0, 70.0, 35.0},
    {"Moderate", "Moderately active office work", 130.0, 75.0, 55.0},
    {"High", "Moderate dancing", 250.0, 90.0, 160.0},
}};

// The source's note: at 27 °C the total stays the same, the sensible heat
// is about 20 % less and the latent heat more by as much. A whole-degree
// set point takes the nearer of the two tabulated temperatures: up to
// 25 °C the 24 °C values, from 26 °C on the 27 °C ones.
inline constexpr double kWarmRoomSensibleFactor = 0.8;
inline constexpr int32_t kWarmRoomFrom = 26;

inline constexpr std::string_view kOccupantHeatSource =
    "ASHRAE Handbook — Fundamentals (SI edition, 2017), chapter 18 \"Nonresidential Cooling and Heating Load "
    "Calculations\", Table 1 \"Representative Rates at Which Heat and Moisture Are Given Off by Human Beings in "
    "Different States of Activity\" (adjusted heat, and its note on rooms at 27 °C)";

bool isWarmRoom(int32_t roomTemperature);

// The share of an occupant's heat that is sensible, 0..1; 0 for an
// activity outside the table.
double occupantSensibleFraction(std::string_view activity, int32_t roomTemperature);
const OccupantHeat *occupantHeat(std::string_view activity);

// Supply air, °C: the usual design temperature of air leaving a cooling
// coil for comfort (13 °C, 55 °F).
inline constexpr double kDefaultSupplyTemperature = 13.0;
// The range the Report screen offers, °C (41 to 77 °F).
inline constexpr double kLowestSupplyTemperature = 5.0;
inline constexpr double kHighestSupplyTemperature = 25.0;

// The supply air temperature as the settings keep it (°C, a plain number
// with a point), and back: a missing, unreadable or out-of-range text
// gives the default or the nearer end of the range.
double supplyTemperatureFromSetting(std::string_view text);
// A temperature within the range; the default for one without a value.
double supplyTemperatureWithin(double celsius);
std::string supplyTemperatureSetting(double celsius);

// Supply air changes per hour that comfort rooms are usually designed
// within: fewer leave the room poorly mixed, more bring draughts and noise
// at ordinary outlets. A rule of design practice, not a standard.
inline constexpr double kUsualSupplyAirChangesLow = 4.0;
inline constexpr double kUsualSupplyAirChangesHigh = 15.0;

// A sensible heat ratio below this is more moisture than a standard
// comfort unit removes.
inline constexpr double kLowSensibleHeatRatio = 0.7;

// The share of its nominal capacity that a room unit gives as sensible
// capacity at rating conditions, typically (catalogues list 0.7 to 0.8).
inline constexpr double kTypicalUnitSensibleRatio = 0.75;

struct LoadSplit {
    // Every row of the two tables in workedtext.h's numbering (gains 21 is
    // the total gain, load 7 the total load); a blank row is 0 + 0.
    std::array<HeatSplit, kWorkedGainsRows> gains{};
    std::array<HeatSplit, kWorkedLoadRows> load{};

    // The room, W: sensible + latent is the total load.
    double sensible = 0.0;
    double latent = 0.0;
    double total = 0.0;
    std::optional<double> sensibleHeatRatio;  // sensible / total; none without a load

    // Moisture to remove: latent × 3.6 / r, r the heat of vaporisation at
    // the room temperature.
    double roomTemperature = 0.0;       // °C
    double vaporisationHeat = 0.0;      // r, kJ/kg
    double moistureKilogramsPerHour = 0.0;
    double moisturePoundsPerHour = 0.0;

    // Supply airflow: sensible × 3.6 / (ρ × cp × (t room − t supply)), ρ and
    // cp of the room air. None when the supply air is not colder than the
    // room, or there is no sensible load to remove.
    double supplyTemperature = kDefaultSupplyTemperature;  // °C
    double supplyDifference = 0.0;  // t room − t supply, °C
    double density = 0.0;           // kg/m³
    double specificHeat = 0.0;      // kJ/(kg·°C)
    double volume = 0.0;            // m³
    std::optional<double> supplyFlow;  // m³/h
    double supplyLitresPerSecond = 0.0;
    double supplyCubicFeetPerMinute = 0.0;
    std::optional<double> supplyAirChanges;  // per hour; none without a volume
};

// The split of one calculation (Recalculate with details) and the room
// figures at a supply air temperature, °C.
LoadSplit loadSplit(const LoadDetails &details, double supplyTemperature = kDefaultSupplyTemperature);

enum class SplitNoteKind {
    LowRatio,            // SHR below kLowSensibleHeatRatio
    NegativeLatent,      // the room's latent load is below zero
    SupplyNotColder,     // no airflow: the supply air is not colder than the room
    FewAirChanges,       // supply air changes below the usual band
    ManyAirChanges,      // above it
    ChosenBySensible,    // the sensible load asks for a larger unit than the total
};

struct SplitNote {
    SplitNoteKind kind;
    double value = 0.0;  // the SHR, latent W, air changes, or the nominal kW by sensible capacity
    std::string text;
};

// Advice only: the notes never change a figure.
std::vector<SplitNote> splitNotes(const LoadSplit &split, UnitSystem units, std::string_view decimalSeparator = ".");

// The nominal room unit chosen by its sensible capacity: the smallest
// entry of `series` whose typical sensible capacity covers `sensible`.
std::optional<double> nominalBySensible(double sensible, std::span<const double> series);

} // namespace kelvane
