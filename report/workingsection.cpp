/*
 * Builds the panel's working section from a row chooser and a read-only text box. The chooser
 * lists each gains row, then each load row. Each entry's data is an int that packs its table and
 * row. A row reaches the text either by the user's pick, which refreshes and emits rowChosen, or
 * through chooseRow. calculationChanged alone writes the title and text, so a new calculation and
 * a new choice show the same way.
 */
#include "report/workingsection.h"

#include "report/document/reportrows.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QVBoxLayout>

#include <vector>

namespace kelvane {
namespace {

// The row chooser's entries: the gains rows, then the load rows, as the
// tables list them. The two totals are told apart by their table.
struct ChooserEntry {
    QString text;
    TableRow row;
};

// Rows are numbered from 0 as each table lists them, totals included, so entry i is row i of its
// table. The row with CaptionRole::None gets a fixed name in place of its caption.
std::vector<ChooserEntry> chooserEntries()
{
    std::vector<ChooserEntry> entries;
    int i = 0;
    for (const ReportRow &r : gainsRows()) {
        const bool total = r.role == CaptionRole::None;
        entries.push_back({total ? QStringLiteral("Total heat gain") : r.text, {WorkedTable::Gains, i++}});
    }
    i = 0;
    for (const ReportRow &r : loadRows()) {
        const bool total = r.role == CaptionRole::None;
        entries.push_back({total ? QStringLiteral("Total load") : r.text, {WorkedTable::Load, i++}});
    }
    return entries;
}

// Gains rows keep their number and load rows add 100, so load row 3 becomes 103. The keys stay
// distinct only while the gains table has fewer than 100 rows.
int rowKey(TableRow row) { return (row.table == WorkedTable::Load ? 100 : 0) + row.row; }

// Undoes rowKey: 103 gives load row 3 and 5 gives gains row 5.
TableRow rowOfKey(int key)
{
    return key >= 100 ? TableRow{WorkedTable::Load, key - 100} : TableRow{WorkedTable::Gains, key};
}

} // namespace

WorkingSection::WorkingSection()
    : DetailsSection(QStringLiteral("fraWorking"), QStringLiteral("How the figure was worked out"))
{
    const QFont regular = regularFont();
    auto *rowLabel = new QLabel(QStringLiteral("&Row:"));
    rowLabel->setFont(regular);
    m_rowChooser = new QComboBox;
    m_rowChooser->setObjectName(QStringLiteral("cboWorkingRow"));
    m_rowChooser->setAccessibleName(QStringLiteral("Row whose working is shown"));
    m_rowChooser->setFont(regular);
    m_rowChooser->setMaxVisibleItems(32);
    // The placeholder carries -1, which chosenRow reads as no row.
    m_rowChooser->addItem(QStringLiteral("(choose a row)"), -1);
    for (const ChooserEntry &e : chooserEntries()) {
        // The separator goes just before the first load row, between the two tables.
        if (e.row == TableRow{WorkedTable::Load, 0})
            m_rowChooser->insertSeparator(m_rowChooser->count());
        m_rowChooser->addItem(e.text, rowKey(e.row));
    }
    rowLabel->setBuddy(m_rowChooser);
    connect(m_rowChooser, &QComboBox::currentIndexChanged, this, &WorkingSection::rowChooserChanged);
    m_workingTitle = new QLabel;
    m_workingTitle->setObjectName(QStringLiteral("lblWorkingRow"));
    m_working = new QPlainTextEdit;
    m_working->setObjectName(QStringLiteral("txtWorking"));
    m_working->setAccessibleName(QStringLiteral("Working of the chosen row"));
    m_working->setReadOnly(true);
    m_working->setFont(regular);
    m_working->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    m_working->setPlaceholderText(
        QStringLiteral("Click a figure or a share in the tables, or choose a row above, to see how it was worked out."));
    auto *chooserRow = new QHBoxLayout;
    chooserRow->addWidget(rowLabel);
    chooserRow->addWidget(m_rowChooser, 1);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(chooserRow);
    layout->addWidget(m_workingTitle);
    layout->addWidget(m_working, 1);
}

void WorkingSection::chooseRow(TableRow row)
{
    const int index = m_rowChooser->findData(rowKey(row));
    if (index < 0)
        return;
    // Setting the index already shown emits no currentIndexChanged, so the working is refreshed
    // directly and rowChosen is not emitted.
    if (index == m_rowChooser->currentIndex())
        calculationChanged();
    else
        m_rowChooser->setCurrentIndex(index);  // its handling shows the working
}

std::optional<TableRow> WorkingSection::chosenRow() const
{
    const int key = m_rowChooser->currentData().toInt();
    if (key < 0)
        return std::nullopt;
    return rowOfKey(key);
}

void WorkingSection::focusRowChooser()
{
    m_rowChooser->setFocus(Qt::OtherFocusReason);
}

// The working is refreshed before rowChosen is emitted. Picking the placeholder clears the text
// and emits nothing.
void WorkingSection::rowChooserChanged(int)
{
    calculationChanged();
    if (const auto row = chosenRow())
        Q_EMIT rowChosen(*row);
}

void WorkingSection::calculationChanged()
{
    const auto row = chosenRow();
    if (!row) {
        m_workingTitle->clear();
        m_working->clear();
        return;
    }
    m_workingTitle->setText(m_rowChooser->currentText());
    const ReportCalculation &c = calculation();
    const WorkedBlock block = workedRow(c.details, c.summary, row->table, row->row, c.units, c.decimalSeparator);
    // An empty block means the engine has no figure for this row, so a sentence stands in for a
    // blank box.
    if (block.lines.empty()) {
        m_working->setPlainText(QStringLiteral("This row shows no figure for this project."));
        return;
    }
    m_working->setPlainText(joined(block.lines));
}

QString WorkingSection::workingText() const
{
    return m_working->toPlainText();
}

QString WorkingSection::workingTitle() const
{
    return m_workingTitle->text();
}

} // namespace kelvane
