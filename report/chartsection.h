#pragma once

// The panel's "Where the load comes from": the breakdown chart of the load
// rows, or of the gains rows.

#include "report/detailssection.h"

class QCheckBox;

namespace kelvane {

struct LoadChart;
class LoadChartView;

class ChartSection : public DetailsSection {
    Q_OBJECT
public:
    ChartSection();

    const LoadChart &chart() const;

protected:
    void calculationChanged() override;

private:
    LoadChartView *m_chartView = nullptr;
    QCheckBox *m_gainsChart = nullptr;
};

} // namespace kelvane
