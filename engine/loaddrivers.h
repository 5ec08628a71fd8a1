#pragma once

// What drives the load: how much the total load moves when one input the
// user controls is stepped up or down, and what a handful of realistic
// measures would save.
//
// Nothing here is estimated. Every figure is the total load of a changed
// copy of the record, recalculated by Recalculate, less the total of the
// record as it stands. A change is described as the settings of the
// screens' controls that make it (ControlSetting), so that applying it to
// the project is setting those controls, with their own handling.
//
// The steps, in the unit system the user works in:
//   lengths (room height, wall lengths, aperture height and width),
//   outside air per person, appliances, miscellaneous sources
//                                  ±10 % of the value shown, to the whole unit
//   temperatures                   ±1 °C, or ±2 °F
//   percentages (humidity, sun share, opacity, supplementary gains,
//   safety factor)                 ±5 points
//   counts (layers, quantity, people), air changes per hour   ±1
//   lists (construction, shading, activity, air leakage)   the neighbouring entry
//   wall 1 orientation             the next bearing, 45° either way
// A direction is left out when its value lies outside the box's bounds
// (walls 1 and 2 never shorter than walls 3 and 4) or equals the value
// it starts from; an input with neither direction has no entry. Only
// inputs the screens let the user change are stepped: no hidden box (the
// opacity of a shade that is no opaque shade, the adjacent temperature of
// an external wall), no wall 5 or 6 of a rectangular room, no aperture
// without a product or whose place the room lacks.

#include "model/caches.h"
#include "model/projectrecord.h"
#include "model/session.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kelvane {

// One control set as the user would set it. `control` is the control's
// objectName ("txtApertWidth(2)", "cboWallOrient").
struct ControlSetting {
    enum class Kind {
        Text,      // a numeric box: `text` typed in the unit system of the analysis; it stores `value`
        Position,  // a fixed list: `value` is the 0-based position
        Product,   // a reference list: `text` is the entry chosen
    };
    Kind kind = Kind::Text;
    std::string control;
    int32_t value = 0;
    std::string text;

    friend bool operator==(const ControlSetting &, const ControlSetting &) = default;
};

// One direction of a step.
struct StepResult {
    ControlSetting setting;
    std::string valueText;   // the input after the step, as shown: "2970 mm", "South-East"
    double total = 0.0;      // total load of the changed copy, W
    double change = 0.0;     // total − the record's total, W
    double sensible = 0.0;        // sensible load of the changed copy, W
    double sensibleChange = 0.0;  // sensible − the record's sensible load, W
};

struct SensitivityEntry {
    std::string label;     // in the user's words: "Aperture 2 width"
    std::string stepText;  // "±10 %", "±1 °C", "next list entry"
    std::string valueText; // the input as it stands
    std::optional<StepResult> down;
    std::optional<StepResult> up;

    // The larger of the two changes, ignoring their signs: the rank.
    double effect() const;
};

struct Measure {
    std::string label;   // "Aperture 2: Low-E Glazing (SHGC 0.400)"
    std::vector<ControlSetting> settings;
    double total = 0.0;   // total load after the measure, W
    double saving = 0.0;  // the record's total − total, W (positive)
    double savingPercent = 0.0;  // of the record's total
    double sensible = 0.0;        // sensible load after the measure, W
    double sensibleSaving = 0.0;  // the record's sensible load − sensible, W (may be negative)
};

struct DriversAnalysis {
    double total = 0.0;     // the record's total load, W
    double sensible = 0.0;  // its sensible part, W
    std::vector<SensitivityEntry> sensitivity;  // largest effect first
    std::vector<Measure> measures;              // largest saving first, only those that save
};

// The whole analysis of a record in the unit system the user works in
// (it decides the steps and the texts, never the engine's figures).
DriversAnalysis analyseDrivers(const ProjectRecord &record, const ReferenceCaches &caches, UnitSystem units,
                               const ProductCandidates &candidates);

// The two figures every step and measure is told by, W, unrounded.
struct RoomLoad {
    double total = 0.0;
    double sensible = 0.0;
};

// The record's load.
RoomLoad roomLoad(const ProjectRecord &record, const ReferenceCaches &caches);

// The load of the record with `settings` made, as the screens' handling
// would make them (a wall 1 or 2 length in a rectangular room is copied to
// wall 3 or 4; a product brings its figures from `candidates`).
RoomLoad loadAfter(ProjectRecord record, ReferenceCaches caches, const std::vector<ControlSetting> &settings,
                   const ProductCandidates &candidates);

// A change of load in W as the report shows figures: W or BTU/h, "0.0",
// with its sign ("+12.5", "-3.0", "0.0").
std::string signedFigure(double watts, UnitSystem units, std::string_view decimalSeparator = ".");

// "W" or "BTU/h".
std::string_view heatUnit(UnitSystem units);

} // namespace kelvane
