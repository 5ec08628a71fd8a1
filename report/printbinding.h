#pragma once

// The Report screen's side of the print table (dtaTotalsPrint): until the
// first calculation its bound cells show the texts the print table's
// record holds, and every print, and the screen's unloading, write the
// cells' texts and both information boxes back into it.

#include "report/printtable.h"

namespace kelvane {

class ReportTables;

class PrintBinding {
public:
    explicit PrintBinding(const ReportTables &tables);

    // Connects to the print database `file`; once connected, the cells
    // show what its record holds (the information boxes belong to the
    // project and wait for the refill).
    Status connect(const QString &file);

    // The texts of every bound cell and of both information boxes, by
    // print table field: exactly what the print table receives.
    ReportFields boundTexts() const;

    // Writes boundTexts() into the print table's record.
    Status update();

    PrintTable &table() { return m_table; }

private:
    const ReportTables &m_tables;
    PrintTable m_table;
};

} // namespace kelvane
