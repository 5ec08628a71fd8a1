#pragma once

// One section of the Report screen's foldable panel (ReportDetails): a
// titled box beside the others that shows something of the calculation
// the tables show. A section computes nothing of its own: whatever it
// shows comes from the engine's results in ReportCalculation.
//
// A new section derives from DetailsSection, builds its controls in its
// constructor, brings them up to date in calculationChanged(), and is
// added in ReportDetails' constructor with addSection().

#include "engine/loadsummary.h"
#include "engine/workedtext.h"
#include "model/session.h"

#include <QGroupBox>

#include <string>
#include <vector>

class QVBoxLayout;

namespace kelvane {

// The calculation on show: the summary the tables show, the details of
// its working, and how its figures are written.
struct ReportCalculation {
    LoadSummary summary;
    LoadDetails details;
    UnitSystem units = UnitSystem::International;
    std::string decimalSeparator = ".";
};

// A row of the report's tables: the table, and the row's position in it
// (workedtext.h numbering).
struct TableRow {
    WorkedTable table = WorkedTable::Gains;
    int row = 0;
    friend bool operator==(const TableRow &, const TableRow &) = default;
};

class DetailsSection : public QGroupBox {
    Q_OBJECT
public:
    // `name` is the box's objectName ("fraSizing"), `title` its caption.
    DetailsSection(const QString &name, const QString &title);

    // The calculation on show; before the first one, an empty one.
    const ReportCalculation &calculation() const;

protected:
    friend class ReportDetails;

    // A new calculation is on show: bring the section up to date.
    virtual void calculationChanged() = 0;

    // The font of the section's texts (the box's title is the screen's
    // bold one).
    static QFont regularFont();
    // The engine's lines as one text.
    static QString joined(const std::vector<std::string> &lines);
    // The layout of a section of texts that may need more lines than the
    // panel is high: they wrap at the box's width and scroll inside it, so
    // no line is cut off at its side or its bottom. Called once, in place
    // of giving the box a layout.
    QVBoxLayout *scrollingLayout();

private:
    const ReportCalculation *m_calculation = nullptr;
};

} // namespace kelvane
