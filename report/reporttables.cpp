/*
 * Lays out both report tables in one QGridLayout. addTable writes a header row and then caption,
 * figure and share per row. It records bound cells by print field in m_cellByField, and figure and
 * share cells by TableRow in m_rowOfCell. The load table's header row is worked out so that its
 * last row meets the gains table's last row. showSummary and setHeadings later fill cells by field
 * name. The event filter turns left clicks on figure and share cells into cellClicked, and
 * markChosenRow moves the chosen marks.
 */
#include "report/reporttables.h"

#include "report/captionlabel.h"
#include "report/document/reportrows.h"
#include "report/infobox.h"
#include "shared/text/text.h"
#include "units/units.h"

#include <QEvent>
#include <QGridLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QStyle>

namespace kelvane {
namespace {

// Takes the font by value and returns a copy with only its weight changed.
QFont withWeight(QFont font, bool bold)
{
    font.setBold(bold);
    return font;
}

// Twips of the classic layout, as stretch factors of the columns.
constexpr int kGainsColumns[] = {1875, 1875, 1875};
// The load caption column gets 2595 against 1875 for its figures and 1095 for its shares.
constexpr int kLoadColumns[] = {2595, 1875, 1095};
// 1440 twips make an inch.
constexpr int kGap = 45;  // twips between cells

constexpr auto kChooseHint = "Click to see how this figure was worked out";

} // namespace

ReportTables::ReportTables(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("reportContent"));
    // Each table row is one text line plus 6 px high.
    const int pitch = fontMetrics().height() + 6;
    // 45 twips at 96 dpi gives 45 * 96 / 1440 = 3 px; never below 2.
    const int gap = qMax(2, kGap * logicalDpiY() / 1440);

    auto *grid = new QGridLayout;
    grid->setHorizontalSpacing(gap);
    grid->setVerticalSpacing(gap);
    grid->setContentsMargins(12, 8, 12, 8);

    // Gains table: columns 0..2; a spacer column 3; load table 4..6, its
    // last row beside the gains total, its header above.
    const int lastRow = addTable(*grid, gainsHeader(), gainsRows(), WorkedTable::Gains, 0, 0, pitch) - 1;
    // With a header and 10 gains rows addTable returns 11, so lastRow is 10; 4 load rows put the
    // load header in row 6 and its rows in 7 to 10.
    const int loadHeaderRow = lastRow - static_cast<int>(loadRows().size());
    // Returns one past the load table's last row, which is also one past the gains table's, so the
    // note below sits under both.
    const int row = addTable(*grid, loadHeader(), loadRows(), WorkedTable::Load, loadHeaderRow, 4, pitch);

    // Information boxes above the load table.
    auto *info = new QGridLayout;
    // Half a row under the boxes keeps them apart from the load header.
    info->setContentsMargins(0, 0, 0, pitch / 2);
    info->setHorizontalSpacing(3 * gap);
    info->setVerticalSpacing(gap);
    auto infoLabel = [this](const char *name, const char *text) {
        auto *label = new QLabel(QLatin1String(text));
        label->setObjectName(QLatin1String(name));
        label->setFont(withWeight(font(), true));
        return label;
    };
    QLabel *customerLabel = infoLabel("lblInfo(0)", "Customer Info:");
    QLabel *projectLabel = infoLabel("lblInfo(1)", "Project Info:");
    m_customerInfo = addInfoBox(QString::fromLatin1(kCustomerInfoBox));
    m_projectInfo = addInfoBox(QString::fromLatin1(kProjectInfoBox));
    customerLabel->setBuddy(m_customerInfo);
    projectLabel->setBuddy(m_projectInfo);
    info->addWidget(customerLabel, 0, 0);
    info->addWidget(projectLabel, 0, 1);
    info->addWidget(m_customerInfo, 1, 0);
    info->addWidget(m_projectInfo, 1, 1);
    info->setRowStretch(1, 1);
    // Spans rows 0 up to the load header row across columns 4 to 6, filling the space over the
    // load table.
    grid->addLayout(info, 0, 4, loadHeaderRow, 3);

    for (int i = 0; i < 3; ++i) {
        grid->setColumnStretch(i, kGainsColumns[i]);
        grid->setColumnStretch(4 + i, kLoadColumns[i]);
    }
    // The spacer's stretch of 400 against 11190 for the six table columns gives it about 3.5% of
    // any extra width.
    grid->setColumnMinimumWidth(3, 3 * pitch / 2);
    grid->setColumnStretch(3, 400);

    // A figure the engine could not compute counts as 0; say so rather
    // than let an incomplete total pass for the load.
    m_incomplete = new QLabel(QString::fromLatin1(kIncompleteNote));
    m_incomplete->setObjectName(QStringLiteral("lblIncomplete"));
    m_incomplete->setWordWrap(true);
    m_incomplete->setFont(withWeight(font(), true));
    m_incomplete->setStyleSheet(QStringLiteral("color: #b00020;"));
    m_incomplete->hide();
    // Spans all seven columns in the row after both tables.
    grid->addWidget(m_incomplete, row, 0, 1, 7);

    // setHeadings writes through these two pointers, so the header cells must have registered the
    // fields "gains" and "rloads" in addTable.
    m_gainHeader = m_cellByField.value(QStringLiteral("gains"));
    m_loadHeader = m_cellByField.value(QStringLiteral("rloads"));

    // A readable width on a wide screen; the screen scrolls on a small one
    // rather than squeeze the captions.
    setLayout(grid);
    // A preferred width of 900 px caps the tables at 1200 px.
    setMaximumWidth(sizeHint().width() * 4 / 3);
}

int ReportTables::addTable(QGridLayout &grid, std::span<const HeaderCell> header, std::span<const ReportRow> rows,
                           WorkedTable table, int row, int column, int pitch)
{
    auto place = [&](QWidget *w, int r, int c) {
        // Every header, caption, figure and share cell gets the same fixed row height.
        w->setFixedHeight(pitch);
        grid.addWidget(w, r, c);
    };
    int c = column;
    for (const HeaderCell &cell : header) {
        QLabel *label = addCell(cell.control, cell.text, true);
        place(label, row, c++);
        // A header cell without a field is shown but not bound.
        if (!cell.field.isEmpty())
            m_cellByField.insert(cell.field, label);
    }
    ++row;
    // A click on a figure or a share shows the row's working.
    const auto choosable = [this](QLabel *cell, WorkedTable t, int index) {
        m_rowOfCell.insert(cell, {t, index});
        cell->installEventFilter(this);
        cell->setToolTip(QString::fromLatin1(kChooseHint));
    };
    int index = 0;
    for (const ReportRow &r : rows) {
        // A row whose caption neither navigates nor highlights is taken as a total and drawn bold.
        const bool total = r.role == CaptionRole::None;
        place(addCaption(r, total), row, column);
        QLabel *figure = addFigureCell(r.figure, total);
        QLabel *share = addFigureCell(r.share, total);
        place(figure, row, column + 1);
        place(share, row, column + 2);
        // QHash::insert replaces, so a field name used twice leaves only the later cell bound.
        m_cellByField.insert(r.figureField, figure);
        m_cellByField.insert(r.shareField, share);
        // index counts this table's rows from 0 under the header, so a TableRow is the table plus
        // that index and matches two cells, figure and share.
        choosable(figure, table, index);
        choosable(share, table, index);
        ++index;
        ++row;
    }
    return row;
}

CellLabel *ReportTables::addCell(const QString &name, const QString &text, bool bold)
{
    auto *label = new CellLabel(text);
    label->setObjectName(name);
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(Qt::AlignCenter);
    label->setFont(withWeight(font(), bold));
    // A sample text sets one common minimum width for every cell, whatever it holds, plus 12 px.
    label->setMinimumWidth(label->fontMetrics().horizontalAdvance(QStringLiteral("Heat Gain (BTU/h)")) + 12);
    return label;
}

CellLabel *ReportTables::addFigureCell(const QString &name, bool bold)
{
    CellLabel *label = addCell(name, QString(), bold);
    label->setFigure(true);
    return label;
}

CaptionLabel *ReportTables::addCaption(const ReportRow &row, bool bold)
{
    const QString name = row.caption;
    auto *label = new CaptionLabel(row.text);
    label->setObjectName(name);
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(Qt::AlignCenter);
    label->setFont(withWeight(font(), bold));
    label->setMinimumWidth(label->fontMetrics().horizontalAdvance(QStringLiteral("Fenestration (temp. diff.)W")) + 12);
    // setHighlighted finds captions here by control name; names are the same keys the highlight
    // groups use.
    m_captions.insert(name, label);

    switch (row.role) {
    case CaptionRole::Navigates:
        // Reached with Tab and worked with Space or Enter as well.
        label->setFocusPolicy(Qt::TabFocus);
        label->setCursor(Qt::PointingHandCursor);
        connect(label, &CaptionLabel::clicked, this, [this, name] { Q_EMIT navigationRequested(name); });
        break;
    case CaptionRole::Highlights:
        label->setFocusPolicy(Qt::TabFocus);
        label->setCursor(Qt::PointingHandCursor);
        // Pressed bolds the group of gains rows, released returns it to regular weight.
        connect(label, &CaptionLabel::pressed, this, [this, name] { setHighlighted(name, true); });
        connect(label, &CaptionLabel::released, this, [this, name] { setHighlighted(name, false); });
        break;
    case CaptionRole::None:
        break;
    }
    return label;
}

InfoBox *ReportTables::addInfoBox(const QString &name)
{
    auto *box = new InfoBox(kInfoMaxLength);
    box->setObjectName(name);
    box->setFont(withWeight(font(), false));
    // At least four lines tall even when empty.
    box->setMinimumHeight(4 * box->fontMetrics().lineSpacing());
    // Tab leaves the note for the next control, as in every form.
    box->setTabChangesFocus(true);
    return box;
}

void ReportTables::showSummary(const LoadSummary &summary, UnitSystem units)
{
    m_incomplete->setVisible(summary.invalidInput);
    // Fields with no matching cell are skipped.
    for (const TotalsField &field : totalsFields(summary, units, {}, {})) {
        if (QLabel *cell = m_cellByField.value(qtext(field.name)))
            cell->setText(QString::fromStdString(field.text));
    }
}

void ReportTables::setHeadings(UnitSystem units)
{
    m_gainHeader->setText(qtext(gainHeader(units)));
    m_loadHeader->setText(qtext(loadHeader(units)));
}

void ReportTables::setHighlighted(const QString &loadCaption, bool on)
{
    // Names in the group that match no caption are skipped.
    for (const QString &name : highlightGroup(loadCaption)) {
        if (CaptionLabel *caption = m_captions.value(name))
            caption->setFont(withWeight(caption->font(), on));
    }
}

bool ReportTables::eventFilter(QObject *watched, QEvent *event)
{
    // Only a left-button release counts; the press and other buttons pass through.
    if (event->type() == QEvent::MouseButtonRelease && static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
        // watched is cast only to serve as a lookup key; objects not registered as figure or share
        // cells fall through to the base filter.
        if (const auto it = m_rowOfCell.constFind(static_cast<QLabel *>(watched)); it != m_rowOfCell.cend()) {
            Q_EMIT cellClicked(*it);
            // Consumed, so the label does not handle this release itself.
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void ReportTables::markChosenRow(TableRow row)
{
    const auto mark = [](QLabel *label, bool on) {
        // Every registered cell comes from addFigureCell, so the cast finds a CellLabel.
        if (auto *cell = qobject_cast<CellLabel *>(label))
            cell->setChosen(on);
    };
    // Old marks are cleared first, so a row that matches no cell leaves nothing marked.
    for (QLabel *cell : std::as_const(m_chosenCells))
        mark(cell, false);
    m_chosenCells.clear();
    for (auto it = m_rowOfCell.cbegin(); it != m_rowOfCell.cend(); ++it) {
        if (it.value() == row)
            m_chosenCells << it.key();
    }
    for (QLabel *cell : std::as_const(m_chosenCells))
        mark(cell, true);
}

} // namespace kelvane
