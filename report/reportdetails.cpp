#include "report/reportdetails.h"

#include "report/chartsection.h"
#include "report/sizingsection.h"
#include "report/splitsection.h"
#include "report/workingsection.h"

#include <QHBoxLayout>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace kelvane {
namespace {

// Scrolls sideways only: always as high as the sections need, with room
// for the scroll bar, so they never move up and down within it.
class SidewaysArea : public QScrollArea {
public:
    QSize minimumSizeHint() const override
    {
        if (!widget())
            return QScrollArea::minimumSizeHint();
        return QSize(0, widget()->minimumSizeHint().expandedTo(widget()->minimumSize()).height()
                            + horizontalScrollBar()->sizeHint().height() + 2 * frameWidth());
    }
};

} // namespace

ReportDetails::ReportDetails(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("picReportDetails"));

    m_toggle = new QToolButton;
    m_toggle->setObjectName(QStringLiteral("cmdDetails"));
    m_toggle->setText(QStringLiteral("&Chart, working and equipment size"));
    m_toggle->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    m_toggle->setAutoRaise(true);
    m_toggle->setCheckable(true);
    m_toggle->setArrowType(Qt::RightArrow);
    m_toggle->setAccessibleName(QStringLiteral("Show or hide the chart, the working and the equipment size"));
    connect(m_toggle, &QToolButton::toggled, this, &ReportDetails::setOpen);

    auto *row = new QWidget;
    row->setObjectName(QStringLiteral("picDetailsBody"));
    m_sections = new QHBoxLayout(row);
    m_sections->setContentsMargins(0, 0, 0, 0);
    // Each section keeps the width its controls need; a window too narrow
    // for all of them side by side scrolls them sideways instead of
    // cutting them off at the right.
    auto *area = new SidewaysArea;
    area->setObjectName(QStringLiteral("picDetailsArea"));
    area->setFrameShape(QFrame::NoFrame);
    area->setFocusPolicy(Qt::NoFocus);
    area->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    area->setWidgetResizable(true);
    area->setWidget(row);
    m_body = area;

    addSection(m_chart = new ChartSection, 4);
    addSection(m_working = new WorkingSection, 4);
    addSection(m_sizing = new SizingSection, 3);
    addSection(m_split = new SplitSection, 3);
    connect(m_working, &WorkingSection::rowChosen, this, &ReportDetails::rowChosen);

    // Enough for the chart's nine lines at a readable size and the four
    // lines of the size.
    row->setMinimumHeight(fontMetrics().lineSpacing() * 15);
    m_body->hide();

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(12, 0, 12, 6);
    layout->setSpacing(2);
    layout->addWidget(m_toggle, 0, Qt::AlignLeft);
    layout->addWidget(m_body, 1);
    setMaximumHeight(foldedHeight());
}

void ReportDetails::addSection(DetailsSection *section, int stretch)
{
    section->m_calculation = &m_calculation;
    m_sections->addWidget(section, stretch);
    m_all.push_back(section);
}

int ReportDetails::foldedHeight() const
{
    return m_toggle->sizeHint().height() + 8;
}

void ReportDetails::showCalculation(const LoadSummary &summary, const LoadDetails &details, UnitSystem units,
                                    const std::string &decimalSeparator)
{
    m_calculation = {summary, details, units, decimalSeparator};
    for (DetailsSection *section : m_all)
        section->calculationChanged();
}

void ReportDetails::chooseRow(Row row)
{
    setOpen(true);
    m_working->chooseRow(row);
}

std::optional<ReportDetails::Row> ReportDetails::chosenRow() const
{
    return m_working->chosenRow();
}

void ReportDetails::focusRowChooser()
{
    m_working->focusRowChooser();
}

void ReportDetails::setRoomType(RoomType type)
{
    m_sizing->setRoomType(type);
}

RoomType ReportDetails::roomType() const
{
    return m_sizing->roomType();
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

QString ReportDetails::sizingText() const
{
    return m_sizing->sizingText();
}

QString ReportDetails::notesText() const
{
    return m_sizing->notesText();
}

QString ReportDetails::workingText() const
{
    return m_working->workingText();
}

QString ReportDetails::workingTitle() const
{
    return m_working->workingTitle();
}

const LoadChart &ReportDetails::chart() const
{
    return m_chart->chart();
}

} // namespace kelvane
