#pragma once

// The lower panel of the Report screen: where the load comes from (the
// breakdown chart), the working of a chosen row, and the equipment size
// with its plausibility notes. It shows what the engine gives for the
// calculation the tables show; it computes nothing of its own. A header
// strip with one button folds the panel away, leaving the tables as they
// always were.

#include "engine/loadsummary.h"
#include "engine/sizing.h"
#include "engine/workedtext.h"
#include "report/document/loadchart.h"

#include <QWidget>

#include <optional>
#include <string>

class QCheckBox;
class QComboBox;
class QLabel;
class QPlainTextEdit;
class QToolButton;

namespace kelvane {

class LoadChartView;

class ReportDetails : public QWidget {
    Q_OBJECT
public:
    explicit ReportDetails(QWidget *parent = nullptr);

    // A new calculation: the chart, the working of the chosen row and the
    // size follow it.
    void showCalculation(const LoadSummary &summary, const LoadDetails &details, UnitSystem units,
                         const std::string &decimalSeparator);

    struct Row {
        WorkedTable table = WorkedTable::Gains;
        int row = 0;  // position in its table, workedtext.h numbering
        friend bool operator==(const Row &, const Row &) = default;
    };

    // Shows the working of `row` (and unfolds the panel); the row chooser
    // follows, so the arrow keys go on from there.
    void chooseRow(Row row);
    std::optional<Row> chosenRow() const;
    // Gives the keyboard to the row chooser.
    void focusRowChooser();

    // A further section of the panel, beside the others.
    void addSection(QWidget *section);

    bool isOpen() const;
    void setOpen(bool open);
    // The height of the header strip alone.
    int foldedHeight() const;

    // The kind of room the plausibility notes compare with; the choice
    // lasts while the program runs.
    void setRoomType(RoomType type);
    RoomType roomType() const { return m_roomType; }

    // The texts on show, for checks.
    QString sizingText() const;
    QString notesText() const;
    QString workingText() const;
    QString workingTitle() const;
    const LoadChart &chart() const;

Q_SIGNALS:
    void rowChosen(kelvane::ReportDetails::Row row);
    void openChanged(bool open);

private:
    void rebuildChart();
    void showWorking();
    void showSizing();
    void rowChooserChanged(int index);

    QToolButton *m_toggle = nullptr;
    QWidget *m_body = nullptr;
    LoadChartView *m_chartView = nullptr;
    QCheckBox *m_gainsChart = nullptr;
    QComboBox *m_rowChooser = nullptr;
    QLabel *m_workingTitle = nullptr;
    QPlainTextEdit *m_working = nullptr;
    QLabel *m_sizing = nullptr;
    QComboBox *m_roomTypes = nullptr;
    QLabel *m_notes = nullptr;
    RoomType m_roomType = RoomType::Unspecified;

    LoadSummary m_summary;
    LoadDetails m_details;
    UnitSystem m_units = UnitSystem::International;
    std::string m_separator = ".";
};

} // namespace kelvane
