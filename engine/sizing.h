#pragma once

// What an engineer does with the total load next: the equipment size in
// the usual units, the next nominal size of a room unit, the load per
// floor area, and notes where the result looks implausible. The notes
// advise; they never change a figure.
//
// Heat converts with the report's own BTU/h (W / 0.293), so the BTU/h
// here is the report's total in American units; a ton of refrigeration is
// 12,000 BTU/h.

#include "engine/worked.h"
#include "model/session.h"

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace kelvane {

// Nominal cooling capacities of room units (split and ductless units) as
// manufacturers' catalogues list them: a convention of the trade, not a
// standard. The kW series is the European catalogues', the BTU/h series
// the North American ones' (9k to 36k ductless units, then 3.5, 4 and 5
// tons of residential unitary equipment).
inline constexpr double kNominalKilowatts[] = {2.0, 2.5, 3.5, 5.0, 6.0, 7.0, 8.0, 10.0, 12.5, 14.0, 16.0};
inline constexpr double kNominalBtuh[] = {9000, 12000, 18000, 24000, 30000, 36000, 42000, 48000, 60000};

struct EquipmentSize {
    double watts = 0.0;  // total load
    double kilowatts = 0.0;
    double btuh = 0.0;
    double tons = 0.0;

    // The smallest nominal size that covers the load; empty when there is
    // no load, or when the load exceeds the largest room unit.
    std::optional<double> nominalKilowatts;
    std::optional<double> nominalBtuh;

    double floorArea = 0.0;  // m²; the figures below are 0 without a floor area
    double wattsPerSquareMetre = 0.0;
    double btuhPerSquareFoot = 0.0;
    double squareMetresPerKilowatt = 0.0;
    double squareFeetPerTon = 0.0;
};

// The smallest entry of `series` not below `load`; empty above the series.
std::optional<double> nextNominalSize(double load, std::span<const double> series);

// A nominal size of the unit system's series as the size lines write it:
// "18,000 BTU/h" (thousands grouped) or "5.0 kW"; and the series' largest.
std::string nominalSizeText(double size, UnitSystem units, std::string_view decimalSeparator = ".");
std::string largestNominalText(UnitSystem units, std::string_view decimalSeparator = ".");

EquipmentSize equipmentSize(double totalLoadWatts, double floorAreaSquareMetres);
EquipmentSize equipmentSize(const LoadDetails &details);

// Rooms with a documented band of typical total cooling load per floor
// area (BTU/h per ft², as the sources give them). `Unspecified` checks
// against the span of all the bands.
enum class RoomType { Unspecified, Office, PublicOffice, Station, Residential };

struct RoomTypeBand {
    RoomType type;
    std::string_view key;      // command-line and settings name: "office"
    std::string_view caption;  // "office"
    double low;                // BTU/h per ft²
    double high;
    std::string_view source;
};

std::span<const RoomTypeBand> roomTypeBands();
const RoomTypeBand &roomTypeBand(RoomType type);
std::optional<RoomType> roomTypeFromKey(std::string_view key);

// A row whose share of the total gain is above this is worth a second look.
inline constexpr double kExtremeShare = 0.6;

enum class NoteKind {
    NoLoad,         // the total load is 0
    NoFloorArea,    // the floor area is 0 or less: no per-area figures
    AboveBand,      // load per floor area above the room type's band
    BelowBand,      // below it
    AboveSeries,    // larger than the largest room unit of the series
    BelowSeries,    // smaller than the smallest room unit of a series
    ExtremeShare,   // one gains row gives more than 60 % of the total gain
    ApertureNotInRoom,  // an aperture placed on a wall the room does not have, or nowhere
    MissingName,    // a name of the project the reference database in use lacks
};

struct PlausibilityNote {
    NoteKind kind;
    int row = -1;      // ExtremeShare, ApertureNotInRoom: the gains row (workedtext.h numbering)
    double value = 0;  // W/m² for the band notes, the share (0..1) for ExtremeShare
    std::string text;  // in the given unit system
};

std::vector<PlausibilityNote> plausibilityNotes(const LoadDetails &details, RoomType type, UnitSystem units,
                                                std::string_view decimalSeparator = ".");

// The sizing summary as lines of text, the unit system's own units first.
std::vector<std::string> sizingLines(const EquipmentSize &size, UnitSystem units,
                                     std::string_view decimalSeparator = ".");

} // namespace kelvane
