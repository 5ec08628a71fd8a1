#pragma once

// The calculation sheet: the pages that follow the report's first page,
// from which a reviewer can redo the calculation by hand. It opens with
// the equipment size and the plausibility notes, leaves an area for the
// breakdown chart, lists the design data and then works every row of the
// two tables, in the unit system the report is shown in. The texts are
// the engine's (engine/workedtext.h, engine/sizing.h), so the Report
// screen and kelvane-calc say the same.

#include "engine/loaddrivers.h"
#include "engine/loadsummary.h"
#include "engine/sizing.h"
#include "engine/split.h"
#include "engine/worked.h"

#include <QString>

#include <functional>

class QPainter;
class QRectF;

namespace kelvane {

struct CalculationSheet {
    QString html;  // laid out over as many pages as it needs
    // Paints the breakdown chart into the area the sheet reserves for it
    // (the image "kelvane-chart:" in `html`); empty: the sheet has no chart.
    std::function<void(QPainter &, const QRectF &)> chart;

    bool isEmpty() const { return html.isEmpty(); }
};

// The name of the placeholder image that reserves the chart's area.
inline constexpr auto kSheetChartImage = "kelvane-chart:";

// `projectFile` is shown in the heading as the first page shows it; the
// supply airflow is worked at `supplyTemperature`, °C. With `drivers`, a
// last page says what drives the load.
CalculationSheet calculationSheet(const LoadDetails &details, const LoadSummary &summary, UnitSystem units,
                                  const QString &decimalSeparator, RoomType roomType, const QString &projectFile,
                                  double supplyTemperature = kDefaultSupplyTemperature,
                                  const DriversAnalysis *drivers = nullptr);

// Computes the project and builds its sheet; with `products`, the page of
// what drives the load too.
CalculationSheet calculationSheet(const ProjectRecord &record, const ReferenceCaches &caches, UnitSystem units,
                                  const QString &decimalSeparator, RoomType roomType, const QString &projectFile,
                                  double supplyTemperature = kDefaultSupplyTemperature,
                                  const ProductCandidates *products = nullptr);

// That page alone, as HTML to follow the rest of the sheet: it starts on a
// page of its own.
QString driversPage(const DriversAnalysis &drivers, UnitSystem units, const QString &decimalSeparator);

} // namespace kelvane
