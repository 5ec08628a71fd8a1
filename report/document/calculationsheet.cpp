/*
 * Builds the calculation sheet as one HTML string: sizing and notes, the sensible and latent
 * split, a placeholder image for the load chart with a painter for it, the design data, each
 * worked table row with its split lines, and optionally the drivers page. Every figure is written
 * in the given unit system with the given decimal separator. The split at the given supply
 * temperature is computed once and shared by the sizing, split and per-row lines. The second
 * overload first recalculates the project, and runs the drivers analysis only when products are
 * given.
 */
#include "report/document/calculationsheet.h"

#include "engine/workedtext.h"
#include "report/document/reportrows.h"
#include "units/units.h"

// The breakdown chart is drawn by the Report screen's chart painter. It
// is included plainly: a compiler cache that shares objects between
// checkouts does not see what __has_include found, and served a sheet
// without its chart.
#include "report/document/loadchart.h"
// Turns on the chart section below. Without it the sheet has no chart and its chart callback stays
// empty.
#define KELVANE_SHEET_HAS_CHART 1

#include <QPainter>
#include <QRectF>
#include <QStringList>

#include <optional>
#include <span>

namespace kelvane {
namespace {

// Every engine text goes through here, so that <, > and & in it cannot break the markup.
QString html(const std::string &text) { return QString::fromStdString(text).toHtmlEscaped(); }

// The same look as the first page.
constexpr auto kStyle = R"(<style>
body { font-family: "DejaVu Sans", "Liberation Sans", Arial, sans-serif; font-size: 8pt; color: #1b1b1b; }
.title { font-size: 16pt; font-weight: bold; color: #1f3a5f; }
.subtitle { font-size: 9pt; color: #4d5b6b; }
.section { font-size: 11pt; font-weight: bold; color: #1f3a5f; margin-top: 12px; margin-bottom: 4px; }
.row { font-size: 9pt; font-weight: bold; color: #1f3a5f; margin-top: 7px; margin-bottom: 1px; }
.step { margin-top: 0px; margin-bottom: 1px; margin-left: 12px; }
.split { margin-top: 0px; margin-bottom: 1px; margin-left: 12px; color: #2f5d50; }
.item { margin-top: 0px; margin-bottom: 2px; }
.note { margin-top: 0px; margin-bottom: 2px; font-style: italic; }
.footer { font-size: 7pt; color: #6b7785; margin-top: 14px; }
</style>)";

// The chart's area: its height in px (1/96 inch), the width is the page's.
constexpr int kChartHeightPx = 230;

// Both tables have a row captioned Total, and the table decides which wording it gets. The block's
// row must index that table's row list.
QString rowCaption(const WorkedBlock &b)
{
    const std::span<const ReportRow> rows = b.table == WorkedTable::Gains ? gainsRows() : loadRows();
    const QString caption = rows[static_cast<std::size_t>(b.row)].text;
    return b.table == WorkedTable::Load && caption == QLatin1String("Total") ? QStringLiteral("Total Load")
           : b.table == WorkedTable::Gains && caption == QLatin1String("Total") ? QStringLiteral("Total Heat Gain")
                                                                                 : caption;
}

} // namespace

QString driversPage(const DriversAnalysis &drivers, UnitSystem units, const QString &decimalSeparator)
{
    const std::string sep = decimalSeparator.toStdString();
    const QString unit = QString::fromLatin1(heatUnit(units));
    // Figures arrive in watts and print in the shown unit to one decimal.
    const auto figure = [&](double watts) {
        return html(formatFixed(toShown(watts, Quantity::ReportHeat, units), 1, sep));
    };
    // A step the analysis has no result for shows as a dash in each of its cells.
    const auto change = [&](const std::optional<StepResult> &step) {
        return step ? html(signedFigure(step->change, units, sep)) : QStringLiteral("&ndash;");
    };
    const auto sensibleChange = [&](const std::optional<StepResult> &step) {
        return step ? html(signedFigure(step->sensibleChange, units, sep)) : QStringLiteral("&ndash;");
    };
    const auto value = [&](const std::optional<StepResult> &step) {
        return step ? html(step->valueText) : QStringLiteral("&ndash;");
    };

    // The page break starts this part on a page of its own after the rest of the sheet.
    QString h = QStringLiteral("<p class=\"section\" style=\"page-break-before: always\">What Drives the Load</p>");
    h += QStringLiteral("<p class=\"item\">Each input stepped down and up by the step shown, everything else as "
                        "entered: the change of the total load of %1 %2, and of its sensible part of %3 %2. "
                        "Every change is a full recalculation of the room, nothing is estimated. Largest effect "
                        "first.</p>")
             .arg(figure(drivers.total), unit, figure(drivers.sensible));
    // Each input gets a down half and an up half, each with the value reached, the total change
    // and the sensible change, headed in the shown unit.
    h += QStringLiteral("<table width=\"100%\" cellspacing=\"0\" cellpadding=\"2\" border=\"0\">"
                        "<tr><th align=\"left\" width=\"21%\">Input</th><th align=\"left\">As entered</th>"
                        "<th align=\"left\">Step</th><th align=\"left\">Down to</th>"
                        "<th align=\"right\">Change (%1)</th><th align=\"right\">Sensible (%1)</th>"
                        "<th align=\"left\" style=\"padding-left: 12px\">Up to</th>"
                        "<th align=\"right\">Change (%1)</th><th align=\"right\">Sensible (%1)</th></tr>")
             .arg(unit);
    QStringList none;
    for (const SensitivityEntry &e : drivers.sensitivity) {
        // An input whose effect prints the same as zero to one decimal gets no row. It is named in
        // the note after the table instead.
        if (signedFigure(e.effect(), units, sep) == formatFixed(0.0, 1, sep)) {
            none << html(e.label);
            continue;
        }
        h += QStringLiteral("<tr><td>%1</td><td>%2</td><td>%3</td><td>%4</td><td align=\"right\">%5</td>"
                            "<td align=\"right\">%6</td><td style=\"padding-left: 12px\">%7</td>"
                            "<td align=\"right\">%8</td><td align=\"right\">%9</td></tr>")
                 .arg(html(e.label), html(e.valueText), html(e.stepText), value(e.down), change(e.down),
                      sensibleChange(e.down), value(e.up), change(e.up), sensibleChange(e.up));
    }
    h += QStringLiteral("</table>");
    if (!none.isEmpty())
        h += QStringLiteral("<p class=\"note\">No effect at these steps: ") + none.join(QStringLiteral(", "))
             + QStringLiteral(".</p>");

    h += QStringLiteral("<p class=\"section\">Measures</p>");
    // With no measures the page ends on this sentence, with no table and no closing note.
    if (drivers.measures.empty()) {
        h += QStringLiteral("<p class=\"item\">None of the measures considered would lower the load.</p>");
        return h;
    }
    h += QStringLiteral("<table width=\"100%\" cellspacing=\"0\" cellpadding=\"2\" border=\"0\">"
                        "<tr><th align=\"left\">Measure</th><th align=\"right\">Load after (%1)</th>"
                        "<th align=\"right\">Saving (%1)</th><th align=\"right\">Saving (%)</th>"
                        "<th align=\"right\">Sensible saving (%1)</th></tr>")
             .arg(unit);
    for (const Measure &m : drivers.measures) {
        h += QStringLiteral("<tr><td>%1</td><td align=\"right\">%2</td><td align=\"right\">%3</td>"
                            "<td align=\"right\">%4</td><td align=\"right\">%5</td></tr>")
                 .arg(html(m.label), figure(m.total), figure(m.saving), html(formatFixed(m.savingPercent, 1, sep)),
                      figure(m.sensibleSaving));
    }
    h += QStringLiteral("</table>");
    h += QStringLiteral("<p class=\"note\">Each measure on its own, against the project as entered; savings of "
                        "several measures need not add up.</p>");
    return h;
}

CalculationSheet calculationSheet(const LoadDetails &details, const LoadSummary &summary, UnitSystem units,
                                  const QString &decimalSeparator, RoomType roomType, const QString &projectFile,
                                  double supplyTemperature, const DriversAnalysis *drivers)
{
    // Computed once: the sizing, the room split, the notes and every row's split lines all read
    // this one split.
    const LoadSplit split = loadSplit(details, supplyTemperature);
    const std::string sep = decimalSeparator.toStdString();
    QString h;
    // The style sheet defines the classes that every later paragraph uses.
    h += QStringLiteral("<html><head><meta charset=\"utf-8\">") + QLatin1String(kStyle) + QStringLiteral("</head><body>");
    h += QStringLiteral("<table width=\"100%\" cellspacing=\"0\" cellpadding=\"0\"><tr>"
                        "<td valign=\"bottom\"><span class=\"title\">Calculation Sheet</span><br/>"
                        "<span class=\"subtitle\">How every figure of the report was obtained</span></td>"
                        "<td valign=\"bottom\" align=\"right\"><span class=\"subtitle\">Project file: ")
         + projectFile.toHtmlEscaped() + QStringLiteral("</span></td></tr></table><hr/>");

    // Sizing and plausibility first: what the engineer acts on.
    h += QStringLiteral("<p class=\"section\">Equipment Size</p>");
    for (const std::string &line : sizingLines(equipmentSize(details), units, sep))
        h += QStringLiteral("<p class=\"item\">") + html(line) + QStringLiteral("</p>");
    for (const std::string &line : splitSizingLines(split, units, sep))
        h += QStringLiteral("<p class=\"item\">") + html(line) + QStringLiteral("</p>");
    // The notes are kept so they can be tested for none below, where a single band sentence takes
    // their place.
    const auto notes = plausibilityNotes(details, roomType, units, sep);
    for (const PlausibilityNote &note : notes)
        h += QStringLiteral("<p class=\"note\">Note: ") + html(note.text) + QStringLiteral("</p>");
    if (notes.empty())
        h += QStringLiteral("<p class=\"note\">The load per floor area lies within the typical band for ")
             + html(std::string(roomTypeBand(roomType).caption)) + QStringLiteral(".</p>");
    // Split notes are divided between two sections: those of a size chosen by the sensible load go
    // under Equipment Size, the rest under Sensible and Latent Load.
    const auto splitNoted = splitNotes(split, units, sep);
    for (const SplitNote &note : splitNoted) {
        if (note.kind == SplitNoteKind::ChosenBySensible)
            h += QStringLiteral("<p class=\"note\">Note: ") + html(note.text) + QStringLiteral("</p>");
    }

    // What the unit must do besides its total: the sensible and latent
    // load, the moisture and the air.
    h += QStringLiteral("<p class=\"section\">Sensible and Latent Load</p>");
    for (const std::string &line : roomSplitLines(split, units, sep))
        h += QStringLiteral("<p class=\"item\">") + html(line) + QStringLiteral("</p>");
    for (const SplitNote &note : splitNoted) {
        if (note.kind != SplitNoteKind::ChosenBySensible)
            h += QStringLiteral("<p class=\"note\">Note: ") + html(note.text) + QStringLiteral("</p>");
    }
    // The occupant heat lines depend only on the unit system and separator, not on this project.
    for (const std::string &line : occupantHeatLines(units, sep))
        h += QStringLiteral("<p class=\"item\">") + html(line) + QStringLiteral("</p>");

    // Created before the chart block, so that the chart callback can be set on it. Without the
    // chart it stays empty.
    CalculationSheet sheet;
#ifdef KELVANE_SHEET_HAS_CHART
    // The breakdown chart of the load table, in the area reserved here.
    h += QStringLiteral("<p class=\"section\">Where the Load Comes From</p>");
    // The image only reserves room, kChartHeightPx high. The page painter finds it by the name
    // kSheetChartImage and paints the chart over that paragraph's area across the page.
    h += QStringLiteral("<p><img src=\"%1\" width=\"8\" height=\"%2\"/></p>")
             .arg(QLatin1String(kSheetChartImage))
             .arg(kChartHeightPx);
    const LoadChart chart = loadChart(summary, units, ChartRows::Load, sep);
    // The chart is captured by value, so the painter keeps its own copy after this function
    // returns.
    sheet.chart = [chart](QPainter &painter, const QRectF &area) { paintLoadChart(painter, area, chart); };
#endif

    h += QStringLiteral("<p class=\"section\">Design Data</p>");
    for (const std::string &line : designLines(details, units, sep))
        h += QStringLiteral("<p class=\"item\">") + html(line) + QStringLiteral("</p>");

    h += QStringLiteral("<p class=\"section\">Worked Calculation</p>");
    // Each worked row prints its caption, then the engine's steps, then the lines of its share of
    // the sensible and latent split.
    for (const WorkedBlock &block : workedRows(details, summary, units, sep)) {
        h += QStringLiteral("<p class=\"row\">") + rowCaption(block).toHtmlEscaped() + QStringLiteral("</p>");
        for (const std::string &line : block.lines)
            h += QStringLiteral("<p class=\"step\">") + html(line) + QStringLiteral("</p>");
        for (const std::string &line : splitRowLines(details, split, summary, block.table, block.row, units, sep))
            h += QStringLiteral("<p class=\"split\">") + html(line) + QStringLiteral("</p>");
    }

    // This closing note comes before the drivers page, so it ends the calculation part of the
    // sheet.
    h += QStringLiteral("<p class=\"footer\">Each block ends on the figure the report prints. Intermediate values "
                        "are rounded for reading while the calculation carries full precision, so a hand check "
                        "may differ in the last digit. American units convert with the report's 1 BTU/h = 0.293 W.</p>");
    // The sheet gets its last page only when an analysis is given.
    if (drivers)
        h += driversPage(*drivers, units, decimalSeparator);
    h += QStringLiteral("</body></html>");
    sheet.html = h;
    return sheet;
}

CalculationSheet calculationSheet(const ProjectRecord &record, const ReferenceCaches &caches, UnitSystem units,
                                  const QString &decimalSeparator, RoomType roomType, const QString &projectFile,
                                  double supplyTemperature, const ProductCandidates *products)
{
    LoadDetails details;
    // Recalculate returns the summary and fills details through the pointer; both feed the sheet.
    const LoadSummary summary = Recalculate(record, caches, units, decimalSeparator.toStdString(), &details);
    std::optional<DriversAnalysis> drivers;
    // The drivers analysis takes the product candidates, so it runs only when they are given;
    // otherwise the sheet has no drivers page.
    if (products)
        drivers = analyseDrivers(record, caches, units, *products);
    // The pointer into drivers is used only during this call, which writes the page into the HTML.
    return calculationSheet(details, summary, units, decimalSeparator, roomType, projectFile, supplyTemperature,
                            drivers ? &*drivers : nullptr);
}

} // namespace kelvane
