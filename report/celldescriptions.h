#pragma once

// What a screen reader says of the Report screen's cells. It reads a
// cell's figure as its name; the description says which row and column it
// is ("Through Wall 1, Heat Gain (Watts)"), the two tables' "Total" and
// "Ratio (%)" kept apart.

namespace kelvane {

class ReportTables;

// Describes every figure and share cell under the headings on show.
void describeCells(const ReportTables &tables);

} // namespace kelvane
