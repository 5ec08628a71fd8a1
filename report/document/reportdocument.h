#pragma once

// The printed report: an HTML template with a placeholder for every field
// of the print table ({{gain wall 1}}, {{Customer Info}}, ...) plus
// {{report date}} and {{project file}}, filled from a map of field name to
// text and laid out with QTextDocument. One document serves every output:
// the printer, the print preview and PDF files all go through
// renderReport(). Needs Qt Gui only, so a command-line tool can make PDFs
// under a QGuiApplication on the offscreen platform.

#include "model/result.h"
#include "report/document/calculationsheet.h"

#include <QHash>
#include <QPageSize>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

class QPagedPaintDevice;
class QPainter;
class QTextDocument;

namespace kelvane {
class FlowingPages;
}

namespace kelvane {

inline constexpr auto kReportTemplateFile = "kelvprint.rpt";

// Placeholders the template may hold besides the print table's fields.
inline constexpr auto kReportDatePlaceholder = "report date";
inline constexpr auto kProjectFilePlaceholder = "project file";

// Field name (as the print table spells it) to the text of its cell.
using ReportFields = QHash<QString, QString>;

// Reads the template (UTF-8). A missing or unreadable file gives the path
// and the system's text.
Result<QString> loadReportTemplate(const QString &path);

// The names of the placeholders in `templateHtml`, in order of appearance.
QStringList reportPlaceholders(const QString &templateHtml);

// Adds the placeholders the program supplies: today's date in the user's
// long format and the project's file name (native separators).
void insertProgramPlaceholders(ReportFields &fields, const QString &currentFileName);

// Replaces every {{name}} by the HTML-escaped text of that field, line
// breaks kept. A name that `fields` lacks becomes empty, so a blank row
// stays blank and no stray braces reach the page.
QString fillReportTemplate(const QString &templateHtml, const ReportFields &fields);

// The filled report, laid out for `device`'s page. Content taller than one
// page is scaled down to fit one page: the report is a single sheet. A
// calculation sheet, when given, follows on pages of its own.
class ReportDocument {
public:
    explicit ReportDocument(const QString &filledHtml);
    ReportDocument(const QString &filledHtml, const CalculationSheet &sheet);
    ~ReportDocument();
    ReportDocument(const ReportDocument &) = delete;
    ReportDocument &operator=(const ReportDocument &) = delete;

    // Paints the report on a printer, a PDF writer or a preview's printer,
    // the calculation sheet's pages after the first, numbered "Page 2 of
    // n" (the first page carries no number). Margins narrower than
    // kMinimumMarginMm are widened first. Fails when the device cannot be
    // painted on (no printer, unwritable file).
    Status render(QPagedPaintDevice &device) const;

    // Paints the report on the current page of `device`, on which
    // `painter` is active, within the device's margins as they are. For
    // several reports on one device, one page each.
    void paint(QPainter &painter, QPagedPaintDevice &device) const;

    // The calculation sheet laid out for `device`'s pages; null without
    // a sheet.
    std::unique_ptr<FlowingPages> layOutSheet(QPagedPaintDevice &device) const;

    bool hasSheet() const { return m_sheet != nullptr; }

    // Widens margins narrower than kMinimumMarginMm, as render() does.
    static void widenMargins(QPagedPaintDevice &device);

    // The plain text of the report's first page, for checks and the clipboard.
    QString plainText() const;
    // The plain text of the calculation sheet; empty without one.
    QString sheetPlainText() const;

    static constexpr double kMinimumMarginMm = 15.0;

private:
    std::unique_ptr<QTextDocument> m_document;
    std::unique_ptr<QTextDocument> m_sheet;
    std::function<void(QPainter &, const QRectF &)> m_chart;
};

// Text printed ahead of the reports on pages of its own, numbered: a
// job's summary.
class LeadingText {
public:
    explicit LeadingText(const QString &html);
    ~LeadingText();
    LeadingText(const LeadingText &) = delete;
    LeadingText &operator=(const LeadingText &) = delete;

    const QTextDocument &document() const { return *m_document; }
    QString plainText() const;

private:
    std::unique_ptr<QTextDocument> m_document;
};

// Paints `leading` (may be null) and then each report with its sheet on
// `device`, on which `painter` is active, from its current page on. Every
// page but a report's first is numbered "Page n of m", m counting all of
// them. False when the device refuses a new page.
bool paintDocuments(QPainter &painter, QPagedPaintDevice &device, const LeadingText *leading,
                    const QList<const ReportDocument *> &reports);

// The same on a device of its own: margins widened, painting begun and
// ended. Fails when the device cannot be painted on.
Status renderDocuments(QPagedPaintDevice &device, const LeadingText *leading,
                       const QList<const ReportDocument *> &reports);

// A report with its calculation sheet (none when `sheet` is empty).
struct ReportContent {
    QString filledHtml;
    CalculationSheet sheet;
};

// A whole print: text ahead (a job's summary; none when empty), then the
// reports, each with its sheet; built once, painted on any device.
class PrintedDocument {
public:
    PrintedDocument(const QString &leadingHtml, const QList<ReportContent> &reports);
    ~PrintedDocument();
    PrintedDocument(const PrintedDocument &) = delete;
    PrintedDocument &operator=(const PrintedDocument &) = delete;

    // As renderDocuments() and paintDocuments().
    Status render(QPagedPaintDevice &device) const;
    bool paint(QPainter &painter, QPagedPaintDevice &device) const;

private:
    std::unique_ptr<LeadingText> m_leading;
    std::vector<std::unique_ptr<ReportDocument>> m_reports;
    QList<const ReportDocument *> m_pages;
};

// Writes the filled report as a one-page PDF.
Status exportReportPdf(const QString &filledHtml, const QString &path,
                       const QPageSize &pageSize = QPageSize(QPageSize::A4));

// Writes several filled reports into one PDF, one page each, in order.
// Nothing is written when the list is empty or any page fails.
Status exportReportPdf(const QStringList &filledHtmls, const QString &path,
                       const QPageSize &pageSize = QPageSize(QPageSize::A4));

// Writes several reports into one PDF, each report's first page followed
// by its calculation sheet, in order.
Status exportReportPdf(const QList<ReportContent> &reports, const QString &path,
                       const QPageSize &pageSize = QPageSize(QPageSize::A4));

// Writes `leadingHtml` (none when empty) and then the reports into one PDF.
Status exportDocumentPdf(const QString &leadingHtml, const QList<ReportContent> &reports, const QString &path,
                         const QPageSize &pageSize = QPageSize(QPageSize::A4));

} // namespace kelvane
