#include "report/document/tornadochart.h"

#include "units/units.h"

#include <QFontMetricsF>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace kelvane {
namespace {

// Raising the load is warm, lowering it cool; the down step is hatched so
// a black-and-white print keeps the two apart.
const QColor kRaises(0xc0, 0x50, 0x3a);
const QColor kLowers(0x2f, 0x6f, 0xa8);

QBrush barBrush(double change, bool hatched)
{
    const QColor c = change > 0.0 ? kRaises : kLowers;
    return hatched ? QBrush(c, Qt::BDiagPattern) : QBrush(c);
}

} // namespace

TornadoChart tornadoChart(const DriversAnalysis &analysis, UnitSystem units, const std::string &decimalSeparator,
                          int count)
{
    TornadoChart chart;
    chart.unit = QString::fromLatin1(heatUnit(units));
    const std::string zero = formatFixed(0.0, 1, decimalSeparator);
    for (const SensitivityEntry &e : analysis.sensitivity) {
        if (static_cast<int>(chart.bars.size()) >= count)
            break;
        // Ranked by effect: once one shows no change, none after it does.
        if (signedFigure(e.effect(), units, decimalSeparator) == zero)
            break;
        TornadoBar bar;
        bar.label = QString::fromStdString(e.label);
        if (e.down) {
            bar.hasDown = true;
            bar.down = toShown(e.down->change, Quantity::ReportHeat, units);
            bar.downText = QString::fromStdString(signedFigure(e.down->change, units, decimalSeparator));
            bar.downSensibleText = QString::fromStdString(signedFigure(e.down->sensibleChange, units, decimalSeparator));
        }
        if (e.up) {
            bar.hasUp = true;
            bar.up = toShown(e.up->change, Quantity::ReportHeat, units);
            bar.upText = QString::fromStdString(signedFigure(e.up->change, units, decimalSeparator));
            bar.upSensibleText = QString::fromStdString(signedFigure(e.up->sensibleChange, units, decimalSeparator));
        }
        chart.bars.push_back(std::move(bar));
    }
    return chart;
}

void paintTornadoChart(QPainter &painter, const QRectF &area, const TornadoChart &chart)
{
    painter.save();
    painter.setClipRect(area);
    const QColor ink = painter.pen().color();
    QFontMetricsF fm(painter.font());

    if (chart.isEmpty()) {
        painter.drawText(area, Qt::AlignCenter | Qt::TextWordWrap,
                         QStringLiteral("No input changes the load at its step."));
        painter.restore();
        return;
    }

    // The legend on top, then the rows.
    const double line = fm.height();
    const double legendHeight = line * 1.4;
    {
        const double box = line * 0.7;
        double x = area.left();
        const double y = area.top() + (line - box) / 2;
        auto entry = [&](const QBrush &brush, const QString &text) {
            painter.setPen(ink);
            painter.setBrush(brush);
            painter.drawRect(QRectF(x, y, box, box));
            x += box + 4;
            painter.drawText(QPointF(x, area.top() + fm.ascent()), text);
            x += fm.horizontalAdvance(text) + 14;
        };
        entry(QBrush(kLowers, Qt::BDiagPattern), QStringLiteral("step down"));
        entry(QBrush(kLowers), QStringLiteral("step up"));
        painter.setPen(ink);
        painter.drawText(QPointF(x, area.top() + fm.ascent()),
                         QStringLiteral("%1; right: more load").arg(chart.unit));
    }

    double labelWidth = 0.0;
    double figureWidth = 0.0;
    double largest = 0.0;
    for (const TornadoBar &b : chart.bars) {
        labelWidth = std::max(labelWidth, fm.horizontalAdvance(b.label));
        figureWidth = std::max({figureWidth, fm.horizontalAdvance(b.downText), fm.horizontalAdvance(b.upText)});
        largest = std::max({largest, std::abs(b.down), std::abs(b.up)});
    }
    labelWidth = std::min(labelWidth + 8, area.width() * 0.45);
    const double plotLeft = area.left() + labelWidth + figureWidth + 4;
    const double plotRight = area.right() - figureWidth - 4;
    const double zeroX = (plotLeft + plotRight) / 2;
    const double half = std::max(1.0, (plotRight - plotLeft) / 2);
    const double scale = largest > 0.0 ? half / largest : 0.0;

    // Rows shrink to fit down to a line of text; the ones that still do not
    // fit are the least important and are left off.
    const double top = area.top() + legendHeight;
    const std::size_t rows = std::clamp<std::size_t>(
        static_cast<std::size_t>(std::max(0.0, (area.bottom() - top) / (line * 1.1))), 1, chart.bars.size());
    const double rowHeight = std::min(line * 1.6, (area.bottom() - top) / static_cast<double>(rows));
    for (std::size_t i = 0; i < rows; ++i) {
        const TornadoBar &b = chart.bars[i];
        const double y = top + rowHeight * static_cast<double>(i);
        painter.setPen(ink);
        painter.drawText(QRectF(area.left(), y, labelWidth - 8, rowHeight), Qt::AlignVCenter | Qt::AlignLeft,
                         fm.elidedText(b.label, Qt::ElideRight, labelWidth - 8));
        const double barHeight = rowHeight * 0.4;
        auto bar = [&](bool present, double change, const QString &text, double barTop, bool hatched) {
            if (!present)
                return;
            const double length = change * scale;
            const QRectF r(std::min(zeroX, zeroX + length), barTop, std::abs(length), barHeight);
            painter.setPen(Qt::NoPen);
            painter.setBrush(barBrush(change, hatched));
            painter.drawRect(r);
            if (hatched) {
                painter.setPen(change > 0.0 ? kRaises : kLowers);
                painter.setBrush(Qt::NoBrush);
                painter.drawRect(r);
            }
            painter.setPen(ink);
            const QRectF textBox = change >= 0.0 ? QRectF(r.right() + 3, barTop - 2, figureWidth + 2, barHeight + 4)
                                                 : QRectF(r.left() - figureWidth - 5, barTop - 2, figureWidth + 2,
                                                          barHeight + 4);
            painter.drawText(textBox, Qt::AlignVCenter | (change >= 0.0 ? Qt::AlignLeft : Qt::AlignRight), text);
        };
        bar(b.hasDown, b.down, b.downText, y + rowHeight * 0.1, true);
        bar(b.hasUp, b.up, b.upText, y + rowHeight * 0.5, false);
    }
    painter.setPen(QPen(ink, 1));
    painter.drawLine(QPointF(zeroX, top), QPointF(zeroX, top + rowHeight * static_cast<double>(rows)));
    painter.restore();
}

QString tornadoDescription(const TornadoChart &chart)
{
    QStringList lines;
    const auto step = [&chart](bool has, const QString &change, const QString &sensible) {
        return has ? QStringLiteral("%1 %2 (sensible %3)").arg(change, chart.unit, sensible)
                   : QStringLiteral("not possible");
    };
    for (const TornadoBar &b : chart.bars) {
        lines << QStringLiteral("%1: step down %2, step up %3")
                     .arg(b.label, step(b.hasDown, b.downText, b.downSensibleText),
                          step(b.hasUp, b.upText, b.upSensibleText));
    }
    return lines.join(QLatin1Char('\n'));
}

} // namespace kelvane
