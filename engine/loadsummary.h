#pragma once

#include "model/caches.h"
#include "model/projectrecord.h"
#include "model/session.h"

#include <array>
#include <string>
#include <string_view>

namespace kelvane {

// A figure and its share as the report shows them. An empty figure is a
// blank row; its share is blank too.
struct ReportCell {
    std::string figure;
    std::string share;
};

// The display texts of one calculation: the gains table and the load
// table, in W or BTU/h, formatted "0.0" with the given decimal separator.
struct LoadSummary {
    std::array<ReportCell, 7> walls;        // enclosure slot 0..6 (0 walls 5 and 6)
    std::array<ReportCell, 9> apertures;    // 1..8 (element 0 unused)
    ReportCell ventilation;
    std::array<ReportCell, 5> maintenance;  // 0 lump, 1 infiltration, 2 people, 3 appliances, 4 misc.
    ReportCell totalGain;                   // share "100"

    ReportCell env;    // enclosures, temperature difference
    ReportCell sol;    // enclosures, solar radiation
    ReportCell prod;   // fenestration, temperature difference
    ReportCell resp;   // fenestration, solar radiation
    ReportCell amb;    // ventilation and infiltration
    ReportCell sup;    // maintenance and internal
    ReportCell safe;   // safety margin
    ReportCell totalLoad;  // share "100"

    friend bool operator==(const LoadSummary &, const LoadSummary &) = default;
};

// Recomputes everything from the record and the caches.
LoadSummary Recalculate(const ProjectRecord &record, const ReferenceCaches &caches, UnitSystem units,
                        std::string_view decimalSeparator = ".");

// The print table's field names with their texts, in the table's order:
// the two headers "gains" and "rloads", every figure and share ("gain wall
// 1", "ratio wall 1", ..., "rlratio total") and the two info texts.
// Callers that store, print or export the report all walk this one list.
struct TotalsField {
    std::string_view name;
    std::string text;
};
std::array<TotalsField, 64> totalsFields(const LoadSummary &summary, UnitSystem units,
                                         std::string_view customerInfo, std::string_view projectInfo);

} // namespace kelvane
