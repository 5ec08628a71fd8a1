#pragma once

// The chart of what drives the load: one row per input, largest effect on
// top, each with two bars from the zero line — the change of the total
// load when the input is stepped down (hatched) and up (solid). A bar to
// the right raises the load, one to the left lowers it. Drawn by one
// painter function on any device.
//
// The bars show the engine's changes as the report shows figures (W or
// BTU/h, "0.0"); the labels are the engine's, in the user's words.

#include "engine/loaddrivers.h"

#include <QRectF>
#include <QString>

#include <vector>

class QPainter;

namespace kelvane {

struct TornadoBar {
    QString label;      // "Aperture 2 width"
    bool hasDown = false;
    bool hasUp = false;
    double down = 0.0;  // change, in the unit shown
    double up = 0.0;
    QString downText;   // "-12.3", as the report writes figures
    QString upText;
    QString downSensibleText;  // the sensible part of the change, written alike
    QString upSensibleText;
};

struct TornadoChart {
    std::vector<TornadoBar> bars;  // largest effect first
    QString unit;                  // "W" or "BTU/h"
    bool isEmpty() const { return bars.empty(); }
};

// The `count` inputs of largest effect that change the load at all.
TornadoChart tornadoChart(const DriversAnalysis &analysis, UnitSystem units, const std::string &decimalSeparator,
                          int count = 10);

// Paints into `area` in the painter's pen colour and font; rows shrink
// to fit. Restores the painter.
void paintTornadoChart(QPainter &painter, const QRectF &area, const TornadoChart &chart);

// The chart in words, a line a row, for the accessibility bus.
QString tornadoDescription(const TornadoChart &chart);

} // namespace kelvane
