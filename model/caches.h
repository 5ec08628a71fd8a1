#pragma once

// The values of the chosen reference items that the load calculation
// reads. They live beside the project record, are never saved, and are
// refilled from the record's names whenever the screens are refilled.

#include "model/lists.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace kelvane {

// One insulation slot: the chosen list entry and the product's values
// (both 0 for "(none)").
struct IsolItem {
    std::string entry{kNoneEntry};
    int32_t thickness = 0;   // mm
    double htk = 0.0;        // W/(m·°C)
};

// One aperture: the chosen list entry and the product's values.
struct FenItem {
    std::string entry{kNoneEntry};
    double u = 0.0;          // W/(m²·°C)
    double shgc = 0.0;       // held as 0 below 0.01
};

// The outdoor climate in use.
struct CityItem {
    int32_t latitude = 0;     // whole degrees, negative south
    int32_t temperature = 0;  // summer design temperature, °C
    int32_t humidity = 0;     // summer design relative humidity, %
};

struct ReferenceCaches {
    std::array<IsolItem, 7> IsolData{};   // [0..6], like IsolName
    std::array<FenItem, 9> FenData{};     // [1..8], like FenName
    CityItem CityData{};
    // The record's city when the reference database in use does not hold
    // it: CityData is then the hemisphere's default climate. Empty
    // otherwise.
    std::string missingCity;
};

// Every product of the reference database in use, as chosen in a list
// would bring it (entry = the name the list shows), for whatever weighs
// one product against another.
struct ProductCandidates {
    std::vector<IsolItem> insulations;
    std::vector<FenItem> fenestrations;
};

// The default climate of each hemisphere, used with "(default parameters)".
struct HemisphereClimate {
    std::string_view listText;
    CityItem climate;
    std::string_view caption;
};

inline constexpr std::array<HemisphereClimate, 2> kHemisphereClimates = {{
    {"Northern Hemisphere", {45, 35, 50}, "Lat: 45°N; Temp: 35°C (95°F); Hum: 50%"},
    {"Southern Hemisphere", {-45, 35, 50}, "Lat: 45°S; Temp: 35°C (95°F); Hum: 50%"},
}};

// A climate as the Regime screen shows it: "Lat: 45°N; Temp: 35°C (95°F);
// Hum: 50%" (the default parameters' captions are of this form).
std::string climateCaption(const CityItem &climate);

// The default climate whose hemisphere list text is `text`, or nullptr.
constexpr const HemisphereClimate *hemisphereClimate(std::string_view text)
{
    for (const auto &h : kHemisphereClimates) {
        if (h.listText == text)
            return &h;
    }
    return nullptr;
}

// An SHGC that is not at least 0.01 (NaN included) is held as 0.
constexpr double heldShgc(double shgc) { return shgc >= 0.01 ? shgc : 0.0; }

} // namespace kelvane
