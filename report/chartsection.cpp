#include "report/chartsection.h"

#include "report/document/loadchart.h"
#include "report/loadchartview.h"

#include <QCheckBox>
#include <QHBoxLayout>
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
    connect(m_gainsChart, &QCheckBox::toggled, this, &ChartSection::calculationChanged);
    m_latentChart = new QCheckBox(QStringLiteral("Show the &latent parts"));
    m_latentChart->setObjectName(QStringLiteral("chkChartLatent"));
    m_latentChart->setFont(regularFont());
    connect(m_latentChart, &QCheckBox::toggled, this, &ChartSection::calculationChanged);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_chartView, 1);
    auto *options = new QHBoxLayout;
    options->addWidget(m_gainsChart);
    options->addWidget(m_latentChart);
    options->addStretch(1);
    layout->addLayout(options);
}

void ChartSection::calculationChanged()
{
    const ReportCalculation &c = calculation();
    const bool gains = m_gainsChart->isChecked();
    LoadChart chart = loadChart(c.summary, c.units, gains ? ChartRows::Gains : ChartRows::Load, c.decimalSeparator);
    if (m_latentChart->isChecked())
        addLatentParts(chart, loadSplit(c.details), c.units);
    m_chartView->setChart(std::move(chart));
    m_chartView->setAccessibleName(gains ? QStringLiteral("Bar chart of the gains rows")
                                         : QStringLiteral("Bar chart of the load rows"));
}

const LoadChart &ChartSection::chart() const
{
    return m_chartView->chart();
}

} // namespace kelvane
