#pragma once

// The breakdown chart: one horizontal bar per row of the load table (or,
// on request, per gains row that shows a figure), drawn by one painter
// function on any device, so the Report screen, the printed sheet and the
// PDF show the same picture.
//
// The chart draws what the report shows: each bar is the row's figure
// text read back as a number, labelled with that text and its share, so
// the bars can never disagree with the table beside them. Sources are told
// apart by grey level and hatching as well as by hue, so a black-and-white
// print keeps them apart: temperature-difference parts solid, solar parts
// hatched in the same hue, air cross-hatched, internal gains lined,
// safety left white.
//
// Usage on a printed page:
//   const LoadChart chart = loadChart(summary, units, ChartRows::Load, separator);
//   paintLoadChart(painter, QRectF(x, y, width, height), chart);
// The painter's font is the chart's base font; the chart fits the
// rectangle (rows shrink to fit), keeps to it, and restores the painter.

#include "engine/loadsummary.h"
#include "engine/split.h"
#include "model/session.h"

#include <QColor>
#include <QRectF>
#include <QString>

#include <optional>
#include <string_view>
#include <vector>

class QFont;
class QPaintDevice;
class QPainter;

namespace kelvane {

// Which table the bars come from.
enum class ChartRows {
    Load,   // the seven load rows, zero or not (a fixed breakdown)
    Gains,  // the gains rows that show a figure other than zero
};

// What a bar stands for; it decides the bar's fill.
enum class ChartSource {
    EnclosureTemp,      // enclosures, temperature difference (and whole enclosure gains rows)
    EnclosureSolar,     // enclosures, solar radiation
    FenestrationTemp,   // fenestration, temperature difference (and whole aperture rows)
    FenestrationSolar,  // fenestration, solar radiation
    Air,                // ventilation and infiltration
    Internal,           // people, appliances, other sources, the maintenance lump
    Safety,             // the safety margin
};

struct ChartBar {
    QString caption;  // the row's caption as the table shows it
    QString figure;   // the row's figure text
    QString share;    // the row's share text (no unit)
    double value = 0.0;  // the figure read back: the bar's length
    ChartSource source = ChartSource::EnclosureTemp;
    int row = -1;        // position in its table (engine/workedtext.h numbering)
    // The row's latent part in the shown unit, when the chart shows the
    // parts: drawn dotted at the bar's end; a negative one (dry air) as
    // a dashed outline beyond it, where the sensible part reaches.
    std::optional<double> latent;
};

struct LoadChart {
    QString title;       // the table's heading: "Heat Load (Watts)", "Heat Gain (BTU/h)"
    QString totalFigure; // the table's "Total" figure and share
    QString totalShare;
    std::vector<ChartBar> bars;  // in the table's order
    ChartRows rows = ChartRows::Load;
};

// Gives every bar of `chart` its row's latent part from `split`.
void addLatentParts(LoadChart &chart, const LoadSplit &split, UnitSystem units);

// The bars of `rows` for a calculation shown in `units` with
// `decimalSeparator` (the one its texts were formatted with).
LoadChart loadChart(const LoadSummary &summary, UnitSystem units, ChartRows rows,
                    std::string_view decimalSeparator = ".");

// The fill of a source's bars: a base colour, and for hatched sources the
// line pattern drawn over it in `ink`.
struct ChartFill {
    enum class Hatch { None, Diagonal, BackDiagonal, Cross, Horizontal };
    QColor base;
    QColor ink;
    Hatch hatch = Hatch::None;
};
ChartFill chartFill(ChartSource source);

// Paints `chart` into `area` with the painter's font as the base font:
// the heading, one row per bar (caption, bar from a zero line, figure and
// share), and the total. Negative figures draw to the left of the zero
// line. Nothing is drawn outside `area`; an empty area draws nothing.
void paintLoadChart(QPainter &painter, const QRectF &area, const LoadChart &chart);

// The height at which `chart` reads comfortably with `font` on `device`
// (one line per bar plus heading and total).
double loadChartPreferredHeight(const LoadChart &chart, const QFont &font, QPaintDevice *device = nullptr);

} // namespace kelvane
