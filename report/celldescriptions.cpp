/*
 * Gives each figure and ratio cell of the two report tables an accessible description that names
 * its row and its column, taken from the row lists and the headings on show.
 */
#include "report/celldescriptions.h"

#include "report/document/reportrows.h"
#include "report/reporttables.h"

#include <QLabel>

namespace kelvane {

void describeCells(const ReportTables &tables)
{
    const auto describe = [&tables](std::span<const ReportRow> rows, const QString &heading, const QString &table) {
        for (const ReportRow &r : rows) {
            // A row with no cell for a field gets no description there. Ratio cells name their own
            // table, so the two tables read apart.
            if (QLabel *figure = tables.cells().value(r.figureField))
                figure->setAccessibleDescription(r.text + QStringLiteral(", ") + heading);
            if (QLabel *share = tables.cells().value(r.shareField))
                share->setAccessibleDescription(r.text + QStringLiteral(", Ratio (%) of ") + table);
        }
    };
    describe(gainsRows(), tables.gainHeading()->text(), QStringLiteral("heat gain"));
    describe(loadRows(), tables.loadHeading()->text(), QStringLiteral("heat load"));
}

} // namespace kelvane
