#include "report/reportdetails.h"

#include "report/loadchartview.h"
#include "report/document/reportrows.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QToolButton>
#include <QVBoxLayout>

namespace kelvane {

namespace {

// The row chooser's entries: the gains rows, then the load rows, as the
// tables list them. The two totals are told apart by their table.
struct ChooserEntry {
    QString text;
    ReportDetails::Row row;
};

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

int rowKey(ReportDetails::Row row) { return (row.table == WorkedTable::Load ? 100 : 0) + row.row; }

ReportDetails::Row rowOfKey(int key)
{
    return key >= 100 ? ReportDetails::Row{WorkedTable::Load, key - 100} : ReportDetails::Row{WorkedTable::Gains, key};
}

QString joined(const std::vector<std::string> &lines)
{
    QStringList list;
    for (const std::string &line : lines)
        list << QString::fromStdString(line);
    return list.join(QLatin1Char('\n'));
}

QGroupBox *group(const QString &name, const QString &title)
{
    auto *box = new QGroupBox(title);
    box->setObjectName(name);
    return box;
}

} // namespace

ReportDetails::ReportDetails(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("picReportDetails"));
    QFont regular = font();
    regular.setBold(false);

    m_toggle = new QToolButton;
    m_toggle->setObjectName(QStringLiteral("cmdDetails"));
    m_toggle->setText(QStringLiteral("&Chart, working and equipment size"));
    m_toggle->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    m_toggle->setAutoRaise(true);
    m_toggle->setCheckable(true);
    m_toggle->setArrowType(Qt::RightArrow);
    m_toggle->setAccessibleName(QStringLiteral("Show or hide the chart, the working and the equipment size"));
    connect(m_toggle, &QToolButton::toggled, this, &ReportDetails::setOpen);

    // Where the load comes from.
    QGroupBox *chartBox = group(QStringLiteral("fraLoadChart"), QStringLiteral("Where the load comes from"));
    m_chartView = new LoadChartView;
    m_chartView->setObjectName(QStringLiteral("picLoadChart"));
    m_chartView->setAccessibleName(QStringLiteral("Bar chart of the load rows"));
    m_chartView->setFont(regular);
    m_gainsChart = new QCheckBox(QStringLiteral("Show the &gains rows"));
    m_gainsChart->setObjectName(QStringLiteral("chkChartGains"));
    m_gainsChart->setFont(regular);
    connect(m_gainsChart, &QCheckBox::toggled, this, &ReportDetails::rebuildChart);
    auto *chartLayout = new QVBoxLayout(chartBox);
    chartLayout->addWidget(m_chartView, 1);
    chartLayout->addWidget(m_gainsChart);

    // The working of one row.
    QGroupBox *workingBox = group(QStringLiteral("fraWorking"), QStringLiteral("How the figure was worked out"));
    auto *rowLabel = new QLabel(QStringLiteral("&Row:"));
    rowLabel->setFont(regular);
    m_rowChooser = new QComboBox;
    m_rowChooser->setObjectName(QStringLiteral("cboWorkingRow"));
    m_rowChooser->setAccessibleName(QStringLiteral("Row whose working is shown"));
    m_rowChooser->setFont(regular);
    m_rowChooser->setMaxVisibleItems(32);
    m_rowChooser->addItem(QStringLiteral("(choose a row)"), -1);
    const auto entries = chooserEntries();
    for (const ChooserEntry &e : entries) {
        if (e.row == Row{WorkedTable::Load, 0})
            m_rowChooser->insertSeparator(m_rowChooser->count());
        m_rowChooser->addItem(e.text, rowKey(e.row));
    }
    rowLabel->setBuddy(m_rowChooser);
    connect(m_rowChooser, &QComboBox::currentIndexChanged, this, &ReportDetails::rowChooserChanged);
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
    auto *workingLayout = new QVBoxLayout(workingBox);
    workingLayout->addLayout(chooserRow);
    workingLayout->addWidget(m_workingTitle);
    workingLayout->addWidget(m_working, 1);

    // Equipment size and plausibility.
    QGroupBox *sizingBox = group(QStringLiteral("fraSizing"), QStringLiteral("Equipment size"));
    m_sizing = new QLabel;
    m_sizing->setObjectName(QStringLiteral("lblSizing"));
    m_sizing->setTextFormat(Qt::PlainText);
    m_sizing->setWordWrap(true);
    m_sizing->setFont(regular);
    m_sizing->setTextInteractionFlags(Qt::TextSelectableByMouse);
    auto *typeLabel = new QLabel(QStringLiteral("&Typical for:"));
    typeLabel->setFont(regular);
    m_roomTypes = new QComboBox;
    m_roomTypes->setObjectName(QStringLiteral("cboRoomType"));
    m_roomTypes->setAccessibleName(QStringLiteral("Kind of room the load is compared with"));
    m_roomTypes->setFont(regular);
    for (const RoomTypeBand &band : roomTypeBands()) {
        m_roomTypes->addItem(QString::fromUtf8(band.caption.data(), static_cast<qsizetype>(band.caption.size())),
                             static_cast<int>(band.type));
    }
    typeLabel->setBuddy(m_roomTypes);
    connect(m_roomTypes, &QComboBox::activated, this,
            [this](int index) { setRoomType(static_cast<RoomType>(m_roomTypes->itemData(index).toInt())); });
    m_notes = new QLabel;
    m_notes->setObjectName(QStringLiteral("lblNotes"));
    m_notes->setTextFormat(Qt::PlainText);
    m_notes->setWordWrap(true);
    m_notes->setFont(regular);
    m_notes->setTextInteractionFlags(Qt::TextSelectableByMouse);
    auto *typeRow = new QHBoxLayout;
    typeRow->addWidget(typeLabel);
    typeRow->addWidget(m_roomTypes, 1);
    auto *sizingLayout = new QVBoxLayout(sizingBox);
    sizingLayout->addWidget(m_sizing);
    sizingLayout->addSpacing(fontMetrics().height() / 2);
    sizingLayout->addLayout(typeRow);
    sizingLayout->addWidget(m_notes);
    sizingLayout->addStretch(1);

    m_body = new QWidget;
    m_body->setObjectName(QStringLiteral("picDetailsBody"));
    auto *bodyLayout = new QHBoxLayout(m_body);
    bodyLayout->setContentsMargins(0, 0, 0, 0);
    bodyLayout->addWidget(chartBox, 4);
    bodyLayout->addWidget(workingBox, 4);
    bodyLayout->addWidget(sizingBox, 3);
    // Enough for the chart's nine lines at a readable size and the four
    // lines of the size.
    m_body->setMinimumHeight(fontMetrics().lineSpacing() * 15);
    m_body->hide();

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(12, 0, 12, 6);
    layout->setSpacing(2);
    layout->addWidget(m_toggle, 0, Qt::AlignLeft);
    layout->addWidget(m_body, 1);
    setMaximumHeight(foldedHeight());
}

int ReportDetails::foldedHeight() const
{
    return m_toggle->sizeHint().height() + 8;
}

void ReportDetails::showCalculation(const LoadSummary &summary, const LoadDetails &details, UnitSystem units,
                                    const std::string &decimalSeparator)
{
    m_summary = summary;
    m_details = details;
    m_units = units;
    m_separator = decimalSeparator;
    rebuildChart();
    showWorking();
    showSizing();
}

void ReportDetails::setRoomType(RoomType type)
{
    m_roomType = type;
    m_roomTypes->setCurrentIndex(std::max(0, m_roomTypes->findData(static_cast<int>(type))));
    showSizing();
}

void ReportDetails::showSizing()
{
    m_sizing->setText(joined(sizingLines(equipmentSize(m_details), m_units, m_separator)));
    QStringList notes;
    for (const PlausibilityNote &note : plausibilityNotes(m_details, m_roomType, m_units, m_separator))
        notes << QStringLiteral("\u2022 ") + QString::fromStdString(note.text);
    m_notes->setText(notes.isEmpty() ? QStringLiteral("Nothing unusual for this kind of room.") : notes.join(u'\n'));
}

QString ReportDetails::sizingText() const
{
    return m_sizing->text();
}

QString ReportDetails::notesText() const
{
    return m_notes->text();
}

void ReportDetails::rebuildChart()
{
    m_chartView->setChart(loadChart(m_summary, m_units, m_gainsChart->isChecked() ? ChartRows::Gains : ChartRows::Load,
                                    m_separator));
    m_chartView->setAccessibleName(m_gainsChart->isChecked() ? QStringLiteral("Bar chart of the gains rows")
                                                             : QStringLiteral("Bar chart of the load rows"));
}

void ReportDetails::chooseRow(Row row)
{
    setOpen(true);
    const int index = m_rowChooser->findData(rowKey(row));
    if (index < 0)
        return;
    if (index == m_rowChooser->currentIndex())
        showWorking();
    else
        m_rowChooser->setCurrentIndex(index);  // its handling shows the working
}

std::optional<ReportDetails::Row> ReportDetails::chosenRow() const
{
    const int key = m_rowChooser->currentData().toInt();
    if (key < 0)
        return std::nullopt;
    return rowOfKey(key);
}

void ReportDetails::focusRowChooser()
{
    m_rowChooser->setFocus(Qt::OtherFocusReason);
}

void ReportDetails::rowChooserChanged(int)
{
    showWorking();
    if (const auto row = chosenRow())
        Q_EMIT rowChosen(*row);
}

void ReportDetails::showWorking()
{
    const auto row = chosenRow();
    if (!row) {
        m_workingTitle->clear();
        m_working->clear();
        return;
    }
    m_workingTitle->setText(m_rowChooser->currentText());
    const WorkedBlock block = workedRow(m_details, m_summary, row->table, row->row, m_units, m_separator);
    if (block.lines.empty()) {
        m_working->setPlainText(QStringLiteral("This row shows no figure for this project."));
        return;
    }
    m_working->setPlainText(joined(block.lines));
}

void ReportDetails::addSection(QWidget *section)
{
    static_cast<QBoxLayout *>(m_body->layout())->addWidget(section, 7);
}

bool ReportDetails::isOpen() const
{
    return m_toggle->isChecked();
}

void ReportDetails::setOpen(bool open)
{
    if (open != m_toggle->isChecked()) {
        m_toggle->setChecked(open);  // comes back here through toggled
        return;
    }
    if (open == m_body->isVisibleTo(this))
        return;
    m_toggle->setArrowType(open ? Qt::DownArrow : Qt::RightArrow);
    m_body->setVisible(open);
    setMaximumHeight(open ? QWIDGETSIZE_MAX : foldedHeight());
    Q_EMIT openChanged(open);
}

QString ReportDetails::workingText() const
{
    return m_working->toPlainText();
}

QString ReportDetails::workingTitle() const
{
    return m_workingTitle->text();
}

const LoadChart &ReportDetails::chart() const
{
    return m_chartView->chart();
}

} // namespace kelvane
