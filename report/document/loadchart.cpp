#include "report/document/loadchart.h"

#include "report/document/reportrows.h"
#include "units/units.h"

#include <QFontMetricsF>
#include <QHash>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>
#include <optional>

namespace kelvane {

namespace {

QString qs(std::string_view text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }

// A figure as the report wrote it, read back with the separator it used.
double readFigure(const QString &text, std::string_view decimalSeparator)
{
    QString plain = text;
    if (!decimalSeparator.empty() && decimalSeparator != ".")
        plain.replace(qs(decimalSeparator), QStringLiteral("."));
    bool ok = false;
    const double value = plain.toDouble(&ok);
    return ok && std::isfinite(value) ? value : 0.0;
}

// The source of a row by its print field; the totals have none.
std::optional<ChartSource> sourceOf(const QString &figureField)
{
    static const QHash<QString, ChartSource> loadSources = {
        {QStringLiteral("rload env"), ChartSource::EnclosureTemp},
        {QStringLiteral("rload sol"), ChartSource::EnclosureSolar},
        {QStringLiteral("rload prod"), ChartSource::FenestrationTemp},
        {QStringLiteral("rload resp"), ChartSource::FenestrationSolar},
        {QStringLiteral("rload amb"), ChartSource::Air},
        {QStringLiteral("rload sup"), ChartSource::Internal},
        {QStringLiteral("rload safe"), ChartSource::Safety},
        // Gains rows that are no wall or aperture.
        {QStringLiteral("gain ventilation"), ChartSource::Air},
        {QStringLiteral("gain doors"), ChartSource::Air},
        {QStringLiteral("gain service"), ChartSource::Internal},
        {QStringLiteral("gain people"), ChartSource::Internal},
        {QStringLiteral("gain lights"), ChartSource::Internal},
        {QStringLiteral("gain motors"), ChartSource::Internal},
    };
    if (const auto it = loadSources.constFind(figureField); it != loadSources.cend())
        return *it;
    if (figureField.startsWith(QLatin1String("gain wall ")) || figureField == QLatin1String("gain ceiling") ||
        figureField == QLatin1String("gain floor"))
        return ChartSource::EnclosureTemp;
    if (figureField.startsWith(QLatin1String("gain load ")))
        return ChartSource::FenestrationTemp;
    return std::nullopt;
}

// Hatch lines over `bar`, `spacing` apart, in the painter's pen.
void hatch(QPainter &painter, const QRectF &bar, ChartFill::Hatch kind, double spacing)
{
    if (kind == ChartFill::Hatch::None || spacing <= 0.0 || bar.isEmpty())
        return;
    painter.save();
    painter.setClipRect(bar, Qt::IntersectClip);
    const double h = bar.height();
    auto diagonals = [&](bool forward) {
        for (double x = bar.left() - h; x < bar.right() + h; x += spacing) {
            if (forward)
                painter.drawLine(QPointF(x, bar.bottom()), QPointF(x + h, bar.top()));
            else
                painter.drawLine(QPointF(x, bar.top()), QPointF(x + h, bar.bottom()));
        }
    };
    switch (kind) {
    case ChartFill::Hatch::Diagonal:
        diagonals(true);
        break;
    case ChartFill::Hatch::BackDiagonal:
        diagonals(false);
        break;
    case ChartFill::Hatch::Cross:
        diagonals(true);
        diagonals(false);
        break;
    case ChartFill::Hatch::Horizontal:
        for (double y = bar.top() + spacing / 2; y < bar.bottom(); y += spacing / 1.5)
            painter.drawLine(QPointF(bar.left(), y), QPointF(bar.right(), y));
        break;
    case ChartFill::Hatch::None:
        break;
    }
    painter.restore();
}

QString valueLabel(const ChartBar &bar) { return bar.figure + QStringLiteral("  ") + bar.share + QStringLiteral(" %"); }
QString totalLabel(const LoadChart &chart)
{
    return chart.totalFigure + QStringLiteral("  ") + chart.totalShare + QStringLiteral(" %");
}

} // namespace

LoadChart loadChart(const LoadSummary &summary, UnitSystem units, ChartRows rows, std::string_view decimalSeparator)
{
    QHash<QString, QString> texts;
    for (const TotalsField &field : totalsFields(summary, units, {}, {}))
        texts.insert(qs(field.name), QString::fromStdString(field.text));

    LoadChart chart;
    chart.rows = rows;
    const bool load = rows == ChartRows::Load;
    int position = -1;
    chart.title = qs(load ? loadHeader(units) : gainHeader(units));
    for (const ReportRow &row : load ? loadRows() : gainsRows()) {
        ++position;
        const auto source = sourceOf(row.figureField);
        const QString figure = texts.value(row.figureField);
        if (!source) {
            chart.totalFigure = figure;
            chart.totalShare = texts.value(row.shareField);
            continue;
        }
        ChartBar bar{row.text, figure, texts.value(row.shareField), readFigure(figure, decimalSeparator), *source,
                     position, std::nullopt};
        // A gains chart leaves out what the table leaves blank and what
        // adds nothing (an aperture without product); the load chart is a
        // fixed breakdown and keeps its empty parts.
        if (!load && (figure.isEmpty() || bar.value == 0.0))
            continue;
        chart.bars.push_back(std::move(bar));
    }
    return chart;
}

void addLatentParts(LoadChart &chart, const LoadSplit &split, UnitSystem units)
{
    for (ChartBar &bar : chart.bars) {
        const auto row = static_cast<std::size_t>(bar.row);
        const bool load = chart.rows == ChartRows::Load;
        if (bar.row < 0 || row >= (load ? split.load.size() : split.gains.size()))
            continue;
        const double latent = load ? split.load[row].latent : split.gains[row].latent;
        bar.latent = toShown(latent, Quantity::ReportHeat, units);
    }
    if (!chart.bars.empty())
        chart.title += QStringLiteral("  \u2014 dotted: latent part");
}

ChartFill chartFill(ChartSource source)
{
    using H = ChartFill::Hatch;
    // Dark solid, mid solid, then light fills told apart by their lines:
    // the grey levels alone part the solid ones on a monochrome page.
    switch (source) {
    case ChartSource::EnclosureTemp:
        return {QColor(0x5c, 0x3b, 0x1e), QColor(0x5c, 0x3b, 0x1e), H::None};
    case ChartSource::EnclosureSolar:
        return {QColor(0xf3, 0xe2, 0xcc), QColor(0x5c, 0x3b, 0x1e), H::Diagonal};
    case ChartSource::FenestrationTemp:
        return {QColor(0x6f, 0x9f, 0xd8), QColor(0x6f, 0x9f, 0xd8), H::None};
    case ChartSource::FenestrationSolar:
        return {QColor(0xdc, 0xe8, 0xf6), QColor(0x2f, 0x5b, 0x8f), H::BackDiagonal};
    case ChartSource::Air:
        return {QColor(0xe2, 0xf1, 0xe2), QColor(0x3a, 0x7a, 0x4a), H::Cross};
    case ChartSource::Internal:
        return {QColor(0xfa, 0xe3, 0xbd), QColor(0xa8, 0x62, 0x00), H::Horizontal};
    case ChartSource::Safety:
        return {QColor(Qt::white), QColor(Qt::black), H::None};
    }
    return {QColor(Qt::white), QColor(Qt::black), H::None};
}

double loadChartPreferredHeight(const LoadChart &chart, const QFont &font, QPaintDevice *device)
{
    const QFontMetricsF fm(font, device);
    return (static_cast<double>(chart.bars.size()) + 2.0) * fm.height() * 1.6;
}

void paintLoadChart(QPainter &painter, const QRectF &area, const LoadChart &chart)
{
    if (!area.isValid() || area.isEmpty())
        return;
    painter.save();
    painter.setClipRect(area, Qt::IntersectClip);
    painter.setRenderHint(QPainter::Antialiasing, true);
    const QColor ink = painter.pen().color();

    // Heading, bars, total: one line each. Rows shrink with the area;
    // below a readable pitch the font shrinks with them.
    const double lines = static_cast<double>(chart.bars.size()) + 2.0;
    QFont font = painter.font();
    QFontMetricsF fm(font, painter.device());
    double pitch = std::min(area.height() / lines, fm.height() * 1.8);
    if (pitch < fm.height() * 1.15) {
        const double scale = pitch / (fm.height() * 1.15);
        if (font.pointSizeF() > 0)
            font.setPointSizeF(std::max(1.0, font.pointSizeF() * scale));
        else
            font.setPixelSize(std::max(1, static_cast<int>(font.pixelSize() * scale)));
        fm = QFontMetricsF(font, painter.device());
    }
    QFont bold = font;
    bold.setBold(true);
    const QFontMetricsF fmBold(bold, painter.device());
    const double pad = fm.horizontalAdvance(QLatin1Char('M')) * 0.6;
    const double line = std::max(fm.height() / 16.0, 0.5);

    // Columns: captions, bars, figures with their shares.
    double captionWidth = fmBold.horizontalAdvance(QStringLiteral("Total"));
    double labelWidth = fmBold.horizontalAdvance(totalLabel(chart));
    double lo = 0.0, hi = 0.0;
    for (const ChartBar &bar : chart.bars) {
        captionWidth = std::max(captionWidth, fm.horizontalAdvance(bar.caption));
        labelWidth = std::max(labelWidth, fm.horizontalAdvance(valueLabel(bar)));
        lo = std::min(lo, bar.value);
        hi = std::max(hi, bar.value);
        if (bar.latent) {  // a negative latent part reaches beyond the figure
            lo = std::min(lo, bar.value - *bar.latent);
            hi = std::max(hi, bar.value - *bar.latent);
        }
    }
    captionWidth = std::min(captionWidth + pad, area.width() * 0.55);
    labelWidth = std::min(labelWidth + pad, area.width() * 0.3);
    // Each bar carries its figure at its end, so the scale leaves room for
    // the widest label after the longest bar.
    const double barLeft = area.left() + captionWidth + pad;
    const double barWidth = std::max(0.0, area.right() - labelWidth - pad - barLeft);
    const double span = hi > lo ? hi - lo : 1.0;
    auto xOf = [&](double v) { return barLeft + (v - lo) / span * barWidth; };
    const double zero = xOf(0.0);

    double y = area.top();
    auto textRow = [&](const QRectF &cell, int align, const QString &text) {
        painter.drawText(cell, align | Qt::AlignVCenter | Qt::TextSingleLine,
                         QFontMetricsF(painter.font(), painter.device()).elidedText(text, Qt::ElideRight, cell.width()));
    };

    // A caption wider than its column wraps onto two lines, in a font made
    // as much smaller as two lines need to fit the row; only a caption that
    // still does not fit is cut.
    auto captionRow = [&](const QRectF &cell, const QString &text) {
        const QFont shown = painter.font();
        const QFontMetricsF m(shown, painter.device());
        if (m.horizontalAdvance(text) > cell.width() && text.contains(u' ')) {
            QFont smaller = shown;
            const double scale = std::min(1.0, cell.height() / (2.0 * m.lineSpacing()));
            if (smaller.pointSizeF() > 0)
                smaller.setPointSizeF(std::max(1.0, smaller.pointSizeF() * scale));
            else
                smaller.setPixelSize(std::max(1, static_cast<int>(smaller.pixelSize() * scale)));
            const int flags = Qt::AlignRight | Qt::AlignVCenter | Qt::TextWordWrap;
            const QRectF needed = QFontMetricsF(smaller, painter.device()).boundingRect(cell, flags, text);
            if (needed.width() <= cell.width() + 0.5 && needed.height() <= cell.height() + 0.5) {
                painter.setFont(smaller);
                painter.drawText(cell, flags, text);
                painter.setFont(shown);
                return;
            }
        }
        textRow(cell, Qt::AlignRight, text);
    };

    painter.setPen(ink);
    painter.setFont(bold);
    textRow(QRectF(area.left(), y, area.width(), pitch), Qt::AlignLeft, chart.title);
    y += pitch;

    const double barsTop = y;
    for (const ChartBar &bar : chart.bars) {
        painter.setFont(font);
        painter.setPen(ink);
        captionRow(QRectF(area.left(), y, captionWidth, pitch), bar.caption);
        const double labelLeft = std::max(zero, xOf(bar.value)) + pad / 2;
        textRow(QRectF(labelLeft, y, area.right() - labelLeft, pitch), Qt::AlignLeft, valueLabel(bar));

        const double h = pitch * 0.62;
        const QRectF rect = QRectF(QPointF(std::min(zero, xOf(bar.value)), y + (pitch - h) / 2),
                                   QPointF(std::max(zero, xOf(bar.value)), y + (pitch + h) / 2));
        if (rect.width() > 0.0) {
            const ChartFill fill = chartFill(bar.source);
            painter.fillRect(rect, fill.base);
            painter.setPen(QPen(fill.ink, line));
            hatch(painter, rect, fill.hatch, h / 3.0);
            painter.setPen(QPen(ink, line));
            painter.setBrush(Qt::NoBrush);
            painter.drawRect(rect);
        }
        if (bar.latent && *bar.latent != 0.0 && bar.value != 0.0) {
            const double from = xOf(bar.value - *bar.latent);
            const double to = xOf(bar.value);
            const QRectF part(QPointF(std::min(from, to), rect.top()), QPointF(std::max(from, to), rect.bottom()));
            if (*bar.latent > 0.0) {
                painter.fillRect(part, Qt::white);
                painter.fillRect(part, QBrush(QColor(0x1f, 0x5f, 0x8f), Qt::Dense5Pattern));
                painter.setPen(QPen(ink, line));
            } else {
                painter.setPen(QPen(ink, line, Qt::DashLine));
            }
            painter.drawRect(part);
        }
        y += pitch;
    }

    // The zero line the bars grow from.
    painter.setPen(QPen(ink, line * 1.5));
    painter.drawLine(QPointF(zero, barsTop), QPointF(zero, y));

    painter.setPen(ink);
    painter.setFont(bold);
    textRow(QRectF(area.left(), y, captionWidth, pitch), Qt::AlignRight, QStringLiteral("Total"));
    textRow(QRectF(zero + pad / 2, y, area.right() - zero - pad / 2, pitch), Qt::AlignLeft, totalLabel(chart));
    painter.restore();
}

} // namespace kelvane
