#pragma once

// The lower panel of the Report screen: sections side by side, each
// showing something of the calculation the tables show (the breakdown
// chart, the working of a chosen row, the equipment size with its
// plausibility notes). It computes nothing of its own. A header strip
// with one button folds the panel away, leaving the tables as they always
// were.
//
// A section is a DetailsSection (detailssection.h); the constructor adds
// each with addSection(), in the order they stand from left to right.

#include "engine/sizing.h"
#include "report/detailssection.h"
#include "report/document/loadchart.h"

#include <QWidget>

#include <optional>
#include <string>
#include <vector>

class QHBoxLayout;
class QToolButton;

namespace kelvane {

class ChartSection;
class SizingSection;
class WorkingSection;

class ReportDetails : public QWidget {
    Q_OBJECT
public:
    using Row = TableRow;

    explicit ReportDetails(QWidget *parent = nullptr);

    // Adds a section at the right of the others; `stretch` is its share of
    // the panel's width. Sections added later see the calculation on show.
    void addSection(DetailsSection *section, int stretch);

    // A new calculation: every section follows it.
    void showCalculation(const LoadSummary &summary, const LoadDetails &details, UnitSystem units,
                         const std::string &decimalSeparator);
    const ReportCalculation &calculation() const { return m_calculation; }

    // Shows the working of `row` (and unfolds the panel); the row chooser
    // follows, so the arrow keys go on from there.
    void chooseRow(Row row);
    std::optional<Row> chosenRow() const;
    // Gives the keyboard to the row chooser.
    void focusRowChooser();

    bool isOpen() const;
    void setOpen(bool open);
    // The height of the header strip alone.
    int foldedHeight() const;

    // The kind of room the plausibility notes compare with; the choice
    // lasts while the program runs.
    void setRoomType(RoomType type);
    RoomType roomType() const;

    // The texts on show, for checks.
    QString sizingText() const;
    QString notesText() const;
    QString workingText() const;
    QString workingTitle() const;
    const LoadChart &chart() const;

Q_SIGNALS:
    void rowChosen(kelvane::TableRow row);
    void openChanged(bool open);

private:
    QToolButton *m_toggle = nullptr;
    QWidget *m_body = nullptr;
    QHBoxLayout *m_sections = nullptr;
    ChartSection *m_chart = nullptr;
    WorkingSection *m_working = nullptr;
    SizingSection *m_sizing = nullptr;
    std::vector<DetailsSection *> m_all;

    ReportCalculation m_calculation;
};

} // namespace kelvane
