#pragma once

// The worked calculation as text: the design data and, for every row of
// the report's two tables, its formula in words and the numbers that give
// the row's figure, in either unit system. The printed calculation sheet,
// the Report screen and kelvane-calc all show these same lines.
//
// American units convert with the report's own heat unit (1 BTU/h =
// 0.293 W, so 1 BTU = 1.0548 kJ) and exact lengths and masses, so that
// every step multiplies out to the figure shown in BTU/h. Intermediate
// values are rounded for reading; the calculation carries full precision,
// so the last digit of a hand check may differ by one.

#include "engine/loadsummary.h"
#include "engine/worked.h"

#include <string>
#include <string_view>
#include <vector>

namespace kelvane {

enum class WorkedTable { Gains, Load };

// A row is named by its position in its table, top to bottom as the
// Report screen shows it:
//   gains  0-3 walls 1..4, 4 walls 5 and 6, 5 ceiling, 6 floor,
//          7-14 apertures 1..8, 15 ventilation, 16-20 maintenance rows
//          (lump, infiltration, people, appliances, misc.), 21 total;
//   load   0-7 env, sol, prod, resp, amb, sup, safe, total.
inline constexpr int kWorkedGainsRows = 22;
inline constexpr int kWorkedLoadRows = 8;

struct WorkedBlock {
    WorkedTable table = WorkedTable::Gains;
    int row = 0;
    // One step per line; the last line ends with the row's figure as the
    // report shows it, with its unit. Empty for a blank row.
    std::vector<std::string> lines;
};

// The working of one row; a blank row (or a position outside the table)
// gives no lines.
WorkedBlock workedRow(const LoadDetails &details, const LoadSummary &summary, WorkedTable table, int row,
                      UnitSystem units, std::string_view decimalSeparator = ".");

// Every row that shows a figure, gains table first, each table top to
// bottom. Apertures without a product (their figure is 0.0) are left out.
std::vector<WorkedBlock> workedRows(const LoadDetails &details, const LoadSummary &summary, UnitSystem units,
                                    std::string_view decimalSeparator = ".");

// The inputs and intermediate values of one row as named numbers, in the
// stored units the names end with (m2, C, W, kJ/kg, ...); for
// machine-readable output. The names of a kind of row never change; a
// blank row has none.
struct WorkedValue {
    std::string_view name;
    double value;
};
std::vector<WorkedValue> workedValues(const LoadDetails &details, const LoadSummary &summary, WorkedTable table,
                                      int row);

// The design data a reviewer needs to redo the calculation: climate,
// room conditions, room, each surface, each aperture, air, people and
// appliances, safety. One item per line.
std::vector<std::string> designLines(const LoadDetails &details, UnitSystem units,
                                     std::string_view decimalSeparator = ".");

// Sensible and latent parts (split.h), as text in the same manner.
struct LoadSplit;

// How one row splits: each step a line ending in its number, the last
// lines the sensible and latent parts. Empty for a blank row.
std::vector<std::string> splitRowLines(const LoadDetails &details, const LoadSplit &split,
                                       const LoadSummary &summary, WorkedTable table, int row, UnitSystem units,
                                       std::string_view decimalSeparator = ".");

// The room's sensible and latent load, sensible heat ratio, moisture to
// remove, supply airflow and its air changes, each with its formula.
std::vector<std::string> roomSplitLines(const LoadSplit &split, UnitSystem units,
                                        std::string_view decimalSeparator = ".");

// The same room figures in short, without their formulas, for a panel.
std::vector<std::string> splitSummaryLines(const LoadSplit &split, UnitSystem units,
                                           std::string_view decimalSeparator = ".");

// Where the occupants' sensible and latent heat comes from: the source
// and the table's rows, one per line.
std::vector<std::string> occupantHeatLines(UnitSystem units, std::string_view decimalSeparator = ".");

// The sensible and latent capacity the unit must have, for the size
// section beside sizingLines (sizing.h).
std::vector<std::string> splitSizingLines(const LoadSplit &split, UnitSystem units,
                                          std::string_view decimalSeparator = ".");

} // namespace kelvane
