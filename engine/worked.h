#pragma once

// The working of one calculation: for every row of the gains table the
// inputs and intermediate values its figure was computed from, so that a
// reader can redo the calculation by hand.
//
// The gain functions fill these structures from the very variables they
// compute with (gains.h, the optional `working` arguments), and Recalculate
// gathers them into `LoadDetails` when asked. There is no second copy of
// any formula: the working and the figures come from one computation.
//
// Every value is in the stored units: m, m², °C, %, W, W/m², W/(m²·°C),
// m²·°C/W, m³/h, kg/m³, kJ/kg. Showing them in another unit system is the
// reader's business (workedtext.h).
//
// A "raw" value is the formula's result before the clamp at zero; the
// matching "gain" is what the row counts (clamped, and 0 when the inputs
// left it without a finite value).

#include "model/caches.h"
#include "units/missingnames.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace kelvane {

// A heat gain as the part that warms the air (sensible) and the part
// carried in as moisture (latent), W. Their sum is the gain; a latent part
// may be negative (air drier than the room's), and then the sensible part
// exceeds the gain.
struct HeatSplit {
    double sensible = 0.0;
    double latent = 0.0;
};

// One opaque surface: a wall, the ceiling or the floor. Slot 0 holds
// walls 5 and 6 as two surfaces.
struct SurfaceWorking {
    int wall = 0;               // 1..6; 0 for the ceiling and the floor
    double grossArea = 0.0;     // m², raised to the aperture area when below it
    double apertureArea = 0.0;  // m², apertures installed in it
    double netArea = 0.0;       // m², gross less apertures
    std::string_view orientation;  // "Zenith" for the ceiling; empty: no sun
    double intensity = 0.0;     // W/m², as the solar table gives it (may be negative)
};

struct EnclosureWorking {
    bool evaluated = false;  // false: the row is blank (walls 5 and 6 of a rectangular room)
    int slot = 0;            // 0..6
    std::string_view type;   // the space beyond, as its Type list shows it

    // Heat transfer coefficient U = 1 / (Ri + Rc + Ro + Rsi).
    std::string insulation{kNoneEntry};  // product entry, or "(none)"
    int32_t thickness = 0;       // mm per layer
    double conductivity = 0.0;   // W/(m·°C)
    int32_t layers = 0;
    double insulationResistance = 0.0;   // Ri = thickness / conductivity × layers
    std::string_view construction;       // construction class text
    bool groundConstruction = false;     // Rc is the ground's 0.32, not the class's
    double constructionResistance = 0.0; // Rc
    double outerResistance = 0.0;        // Ro
    double innerResistance = 0.0;        // Rsi
    double u = 0.0;

    std::array<SurfaceWorking, 2> surfaces{};  // [0] only, or walls 5 and 6
    int surfaceCount = 1;
    double netArea = 0.0;  // the surfaces' net areas together

    // Temperature difference: Qt = net area × U × (Ta − room).
    double adjacentTemperature = 0.0;  // Ta, °C
    double roomTemperature = 0.0;      // °C
    double temperatureRaw = 0.0;
    double temperatureGain = 0.0;

    // Solar radiation: Qs = Σ(net area × I) × U × 0.75 × 0.04 × absorption × portion,
    // or for an attic net area × U × (35 − 0.5 × |latitude|) × portion.
    double absorption = 0.0;
    double portion = 0.0;           // fraction, SolarPercent × 0.01
    bool attic = false;
    double latitude = 0.0;
    double atticDifference = 0.0;   // 35 − 0.5 × |latitude|, attic only
    double solarRaw = 0.0;
    double solarGain = 0.0;

    double gain = 0.0;  // temperatureGain + solarGain, the row's figure in W
};

struct ApertureWorking {
    bool present = false;  // a product is chosen
    bool inRoom = false;   // its place exists in this room (not walls 5 and 6 of a rectangular one)
    int aperture = 0;      // 1..8
    std::string product{kNoneEntry};
    std::string_view place;  // "Wall 1" .. "Wall 6", "Ceiling"; empty: no known place
    int slot = -1;           // enclosure whose Type, temperature and portion it takes
    std::string_view type;

    double height = 0.0;  // m
    double width = 0.0;   // m
    int32_t quantity = 0;
    double area = 0.0;    // m², height × width × quantity
    double u = 0.0;       // W/(m²·°C)
    double shgc = 0.0;

    // Qt = area × U × (Ta − room).
    double adjacentTemperature = 0.0;
    double roomTemperature = 0.0;
    double temperatureRaw = 0.0;
    double temperatureGain = 0.0;

    // Qs = portion × I × area × SHGC × fe × fi.
    bool internal = false;  // an internal neighbour lets no sun through
    std::string_view orientation;
    double latitude = 0.0;
    double intensity = 0.0;
    double portion = 0.0;
    std::string_view exteriorShading;
    std::string_view interiorShading;
    double shadePercent = 0.0;      // of "Opaque Shade"
    double exteriorFactor = 1.0;    // fe
    double interiorFactor = 1.0;    // fi
    double solarRaw = 0.0;
    double solarGain = 0.0;

    double gain = 0.0;
};

// A state of moist air.
struct AirState {
    double temperature = 0.0;  // °C
    double humidity = 0.0;     // %
    double density = 0.0;      // kg/m³ (the room air only)
    double enthalpy = 0.0;     // kJ/kg
    double moisture = 0.0;     // kg of water per kg of dry air
};

// How an air gain splits: per kg of dry air, sensible
// cp × (t supply − t room) with cp = 4.1868 × (0.24 + 0.47 × d supply), and
// latent (d supply − d room) × r with r = 4.1868 × (595 + 0.47 × t room);
// the two add up to the enthalpy difference. Both are 0 when the gain is
// (clamped at zero, or not computable).
struct AirSplitWorking {
    double specificHeat = 0.0;      // cp, kJ/(kg·°C)
    double temperatureDifference = 0.0;  // t supply − t room, °C
    double vaporisationHeat = 0.0;  // r, kJ/kg
    double moistureDifference = 0.0;  // d supply − d room, kg/kg
    double sensiblePerKilogram = 0.0;  // kJ/kg
    double latentPerKilogram = 0.0;    // kJ/kg
    HeatSplit split;                   // W
};

struct VentilationWorking {
    std::string_view kind;  // "Natural" or "Forced"
    bool forced = false;
    AirState supply;        // the outdoor design air, or the forced air's own state
    AirState room;          // with its density
    double enthalpyDifference = 0.0;  // supply − room, kJ/kg

    double volume = 0.0;        // m³
    double rate = 0.0;          // air changes per hour
    double flowByRate = 0.0;    // m³/h, rate × volume
    double gainByRate = 0.0;    // W, flow × density × Δh / 3.6
    double people = 0.0;
    double ratePerPerson = 0.0;  // m³/h
    double flowByPeople = 0.0;
    double gainByPeople = 0.0;
    bool minimumRateOn = false;  // "Minimum Rate" and "Detailed" both checked
    bool byPeople = false;       // the minimum rate per person decides

    double flow = 0.0;  // the flow that decides
    double raw = 0.0;
    double gain = 0.0;
    AirSplitWorking split;
};

struct InfiltrationWorking {
    std::string_view level;
    double a = 0.0, b = 0.0, c = 0.0;  // air changes = a + b × wind + c × |ΔT|
    double wind = 0.0;
    double temperatureDifference = 0.0;  // |outdoor − room|, °C
    double airChanges = 0.0;             // per hour
    double volume = 0.0;                 // m³
    AirState outdoor;
    AirState room;
    double enthalpyDifference = 0.0;
    double raw = 0.0;
    double gain = 0.0;  // volume × air changes × density × Δh / 3.6
    AirSplitWorking split;
};

struct PeopleWorking {
    double count = 0.0;
    std::string_view activity;
    double roomTemperature = 0.0;  // °C, whole degrees
    double perPerson = 0.0;        // W per person at this activity and set point
    double raw = 0.0;              // count × per person
    double gain = 0.0;
    // The gain splits by the occupant table's sensible fraction (split.h).
    double sensibleFraction = 0.0;
    bool warmRoom = false;         // the table's warm-room column applies
    HeatSplit split;
};

struct MaintenanceWorking {
    bool detailed = false;

    // Not detailed: lump = percentage × base × 0.01.
    double lumpPercent = 0.0;
    double base = 0.0;  // enclosures + apertures + ventilation, W
    double lump = 0.0;
    // The lump splits as the gains it is a share of.
    HeatSplit baseSplit;
    HeatSplit lumpSplit;

    // Detailed.
    InfiltrationWorking infiltration;
    PeopleWorking people;
    double appliances = 0.0;         // W, as entered
    double miscKilojoules = 0.0;     // kJ/h, as entered
    double misc = 0.0;               // W, kJ/h / 3.6
};

// How the load table follows from the gains.
struct SummaryWorking {
    double enclosures = 0.0;      // sum of the enclosure rows
    double enclosureSolar = 0.0;  // their solar parts
    double apertures = 0.0;
    double apertureSolar = 0.0;
    double ventilation = 0.0;
    double maintenance = 0.0;     // what the maintenance rows add
    double ventInf = 0.0;         // ventilation + infiltration (amb)
    double internal = 0.0;        // people + appliances + misc, or the lump (sup)
    double totalGain = 0.0;       // G
    double safetyPercent = 0.0;
    double safety = 0.0;          // safety % × G × 0.01
    double totalLoad = 0.0;       // G + safety
    // The sums' splits; the margin splits as the total gain does.
    HeatSplit ventInfSplit;
    HeatSplit internalSplit;
    HeatSplit totalGainSplit;
    HeatSplit safetySplit;
    HeatSplit totalLoadSplit;
};

// The room and its climate as the calculation saw them.
struct DesignWorking {
    bool lShaped = false;
    std::string_view layout;
    std::string_view construction;
    std::string_view wall1Orientation;
    double height = 0.0;                 // m
    std::array<double, 5> lengths{};     // m, walls 1..4 (element 0 unused)
    double floorArea = 0.0;              // m²
    double volume = 0.0;                 // m³
    std::string city{kDefaultParametersEntry};  // city name as chosen, or "(default parameters)"
    std::string hemisphere;              // with "(default parameters)": the hemisphere chosen
    std::string_view chosenHemisphere;   // the hemisphere list entry, whatever the city
    std::vector<MissingName> missing;    // names the reference database in use lacks
    CityItem climate;                    // latitude, design temperature and humidity
    double roomTemperature = 0.0;
    double roomHumidity = 0.0;
    double groundTemperature = 0.0;
    double safetyPercent = 0.0;
};

// Everything one calculation used, row by row.
struct LoadDetails {
    DesignWorking design;
    std::array<EnclosureWorking, 7> enclosures{};  // slots 0..6
    std::array<ApertureWorking, 9> apertures{};    // 1..8 (element 0 unused)
    VentilationWorking ventilation;
    MaintenanceWorking maintenance;
    SummaryWorking summary;
};

} // namespace kelvane
