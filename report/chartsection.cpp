/*
 * Shows the breakdown chart of the calculation on show: of the load rows, or of the gains rows
 * while the check box is ticked. Toggling the box and each new calculation both rebuild the chart
 * through calculationChanged. The view and its spoken name therefore always follow the box.
 */
#include "report/chartsection.h"

#include "report/document/loadchart.h"
#include "report/loadchartview.h"

#include <QCheckBox>
#include <QVBoxLayout>

namespace kelvane {

ChartSection::ChartSection()
    : DetailsSection(QStringLiteral("fraLoadChart"), QStringLiteral("Where the load comes from"))
{
    m_chartView = new LoadChartView;
    m_chartView->setObjectName(QStringLiteral("picLoadChart"));
    m_chartView->setAccessibleName(QStringLiteral("Bar chart of the load rows"));
    m_chartView->setFont(regularFont());
    m_gainsChart = new QCheckBox(QStringLiteral("Show the &gains rows"));
    m_gainsChart->setObjectName(QStringLiteral("chkChartGains"));
    m_gainsChart->setFont(regularFont());
    // Toggling before the first calculation builds the chart from the empty calculation that
    // calculation() returns.
    connect(m_gainsChart, &QCheckBox::toggled, this, &ChartSection::calculationChanged);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_chartView, 1);
    layout->addWidget(m_gainsChart);
}

void ChartSection::calculationChanged()
{
    const ReportCalculation &c = calculation();
    const bool gains = m_gainsChart->isChecked();
    m_chartView->setChart(loadChart(c.summary, c.units, gains ? ChartRows::Gains : ChartRows::Load, c.decimalSeparator));
    m_chartView->setAccessibleName(gains ? QStringLiteral("Bar chart of the gains rows")
                                         : QStringLiteral("Bar chart of the load rows"));
}

const LoadChart &ChartSection::chart() const
{
    return m_chartView->chart();
}

} // namespace kelvane
