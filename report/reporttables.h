#pragma once

// The Report screen's two tables side by side: the heat gains on the left,
// the cooling load on the right with its last row beside the gains total,
// the customer and project information boxes above the load table, and
// under both the note that a calculation left some input out. Both tables
// are built by one loop from the printed report's rows (reportrows.h): a
// header row, then caption, figure and share. Every figure, share and
// heading cell is bound to the print table field of the same text.
//
// The gains captions lead to their input fields (navigationRequested);
// holding the mouse on a load caption makes the gains rows it sums bold;
// a click on a figure or a share chooses its row (cellClicked).

#include "report/detailssection.h"

#include <QHash>
#include <QWidget>

#include <span>

class QGridLayout;
class QLabel;

namespace kelvane {

class CaptionLabel;
class CellLabel;
class InfoBox;
struct HeaderCell;
struct ReportRow;

class ReportTables : public QWidget {
    Q_OBJECT
public:
    static constexpr int kInfoMaxLength = 255;

    // Built in `parent`'s font.
    explicit ReportTables(QWidget *parent);

    // The bound figure, share and heading cells by print table field.
    const QHash<QString, QLabel *> &cells() const { return m_cellByField; }
    InfoBox *customerInfo() const { return m_customerInfo; }
    InfoBox *projectInfo() const { return m_projectInfo; }
    QLabel *gainHeading() const { return m_gainHeader; }
    QLabel *loadHeading() const { return m_loadHeader; }

    // The figures and shares of a calculation, and the note when some
    // input could not be used.
    void showSummary(const LoadSummary &summary, UnitSystem units);
    // The column headings of the unit system.
    void setHeadings(UnitSystem units);
    // Marks the figure and share cells of `row` as chosen, and no others.
    void markChosenRow(TableRow row);

Q_SIGNALS:
    void cellClicked(kelvane::TableRow row);
    void navigationRequested(const QString &caption);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // One table: its header in `row`, its rows under it, from `column`.
    // Gives the row after the last.
    int addTable(QGridLayout &grid, std::span<const HeaderCell> header, std::span<const ReportRow> rows,
                 WorkedTable table, int row, int column, int pitch);
    CellLabel *addCell(const QString &name, const QString &text, bool bold);
    CellLabel *addFigureCell(const QString &name, bool bold);
    CaptionLabel *addCaption(const ReportRow &row, bool bold);
    InfoBox *addInfoBox(const QString &name);
    void setHighlighted(const QString &loadCaption, bool on);

    QHash<QString, QLabel *> m_cellByField;     // bound figure, share and header cells
    QHash<QString, CaptionLabel *> m_captions;  // every row caption by control name
    QHash<QLabel *, TableRow> m_rowOfCell;      // figure and share cells
    QList<QLabel *> m_chosenCells;
    InfoBox *m_customerInfo = nullptr;
    InfoBox *m_projectInfo = nullptr;
    QLabel *m_incomplete = nullptr;  // shown when some input could not be used
    QLabel *m_gainHeader = nullptr;
    QLabel *m_loadHeader = nullptr;
};

} // namespace kelvane
