#include "report/document/reportdocument.h"

#include "report/document/flowingpages.h"

#include <QAbstractTextDocumentLayout>
#include <QImage>
#include <QTextBlock>
#include <QUrl>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QFont>
#include <QLocale>
#include <QPageLayout>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfWriter>
#include <QRegularExpression>
#include <QSaveFile>
#include <QTextDocument>

#include <algorithm>
#include <optional>
#include <vector>

namespace kelvane {

namespace {

const QRegularExpression &placeholderPattern()
{
    // Field names hold spaces ("gain wall 1"), never braces.
    static const QRegularExpression re(QStringLiteral(R"(\{\{\s*([^{}]*?)\s*\}\})"));
    return re;
}

Error fileError(const QString &path, const QFileDevice &file)
{
    return Error{static_cast<int>(file.error()),
                 (QDir::toNativeSeparators(path) + QLatin1Char('\n') + file.errorString()).toStdString()};
}

QString htmlText(const QString &text)
{
    QString escaped = text.toHtmlEscaped();
    escaped.replace(QLatin1String("\r\n"), QLatin1String("<br/>"));
    escaped.replace(QLatin1Char('\n'), QLatin1String("<br/>"));
    escaped.replace(QLatin1Char('\r'), QLatin1String("<br/>"));
    return escaped;
}

} // namespace

Result<QString> loadReportTemplate(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return fileError(path, file);
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return fileError(path, file);
    return QString::fromUtf8(bytes);
}

void insertProgramPlaceholders(ReportFields &fields, const QString &currentFileName)
{
    fields.insert(QString::fromLatin1(kReportDatePlaceholder), QLocale().toString(QDate::currentDate(), QLocale::LongFormat));
    fields.insert(QString::fromLatin1(kProjectFilePlaceholder), QDir::toNativeSeparators(currentFileName));
}

QStringList reportPlaceholders(const QString &templateHtml)
{
    QStringList names;
    auto it = placeholderPattern().globalMatch(templateHtml);
    while (it.hasNext())
        names << it.next().captured(1);
    return names;
}

QString fillReportTemplate(const QString &templateHtml, const ReportFields &fields)
{
    QString filled;
    filled.reserve(templateHtml.size() + 2048);
    qsizetype done = 0;
    auto it = placeholderPattern().globalMatch(templateHtml);
    while (it.hasNext()) {
        const auto match = it.next();
        filled += QStringView(templateHtml).mid(done, match.capturedStart() - done);
        filled += htmlText(fields.value(match.captured(1)));
        done = match.capturedEnd();
    }
    filled += QStringView(templateHtml).mid(done);
    return filled;
}

namespace {

std::unique_ptr<QTextDocument> makeDocument(const QString &html, bool sheet = false)
{
    auto document = std::make_unique<QTextDocument>();
    document->setDocumentMargin(0);
    // Without ligatures a reader can search and copy "office" in the PDF;
    // a ligature glyph reaches the text layer as one odd character.
    QFont font = document->defaultFont();
    font.setStyleStrategy(QFont::PreferNoShaping);
    document->setDefaultFont(font);
    if (sheet) {
        // The chart's area is an empty picture that the chart is painted over.
        QImage blank(1, 1, QImage::Format_ARGB32);
        blank.fill(Qt::transparent);
        document->addResource(QTextDocument::ImageResource, QUrl(QString::fromLatin1(kSheetChartImage)), blank);
    }
    document->setHtml(html);
    return document;
}

} // namespace

ReportDocument::ReportDocument(const QString &filledHtml) : m_document(makeDocument(filledHtml)) {}

ReportDocument::ReportDocument(const QString &filledHtml, const CalculationSheet &sheet)
    : m_document(makeDocument(filledHtml))
{
    if (!sheet.isEmpty()) {
        m_sheet = makeDocument(sheet.html, true);
        m_chart = sheet.chart;
    }
}

ReportDocument::~ReportDocument() = default;

QString ReportDocument::plainText() const { return m_document->toPlainText(); }

QString ReportDocument::sheetPlainText() const { return m_sheet ? m_sheet->toPlainText() : QString(); }

void ReportDocument::widenMargins(QPagedPaintDevice &device)
{
    const QMarginsF margins = device.pageLayout().margins(QPageLayout::Millimeter);
    const QMarginsF widened(std::max(margins.left(), kMinimumMarginMm), std::max(margins.top(), kMinimumMarginMm),
                            std::max(margins.right(), kMinimumMarginMm),
                            std::max(margins.bottom(), kMinimumMarginMm));
    if (widened != margins)
        device.setPageMargins(widened, QPageLayout::Millimeter);
}

Status ReportDocument::render(QPagedPaintDevice &device) const
{
    return renderDocuments(device, nullptr, {this});
}

void ReportDocument::paint(QPainter &painter, QPagedPaintDevice &device) const
{
    // Laid out at the device's resolution so that fonts are measured as
    // they will be printed; lengths in px count as 1/96 inch there.
    std::unique_ptr<QTextDocument> doc(m_document->clone());
    doc->documentLayout()->setPaintDevice(&device);
    const qreal width = device.width();
    const qreal height = device.height();

    // One sheet: shrink what does not fit (many lines of information). A
    // smaller scale gives a wider text width and so never a taller text.
    qreal scale = 1.0;
    doc->setTextWidth(width);
    for (int i = 0; i < 8 && doc->size().height() * scale > height; ++i) {
        scale = std::min(scale, height / doc->size().height()) * 0.995;
        doc->setTextWidth(width / scale);
    }

    painter.save();
    painter.scale(scale, scale);
    doc->drawContents(&painter, QRectF(0, 0, width / scale, height / scale));
    painter.restore();
}

std::unique_ptr<FlowingPages> ReportDocument::layOutSheet(QPagedPaintDevice &device) const
{
    if (!m_sheet)
        return nullptr;
    // Unlike the first page the sheet runs over as many pages as it needs,
    // at full size.
    return std::make_unique<FlowingPages>(*m_sheet, device, QString::fromLatin1(kSheetChartImage), m_chart);
}

LeadingText::LeadingText(const QString &html) : m_document(makeDocument(html)) {}

LeadingText::~LeadingText() = default;

QString LeadingText::plainText() const { return m_document->toPlainText(); }

bool paintDocuments(QPainter &painter, QPagedPaintDevice &device, const LeadingText *leading,
                    const QList<const ReportDocument *> &reports)
{
    // Laid out first, so that every page knows how many there are.
    std::unique_ptr<FlowingPages> first;
    if (leading)
        first = std::make_unique<FlowingPages>(leading->document(), device);
    std::vector<std::unique_ptr<FlowingPages>> sheets;
    int total = first ? first->pageCount() : 0;
    for (const ReportDocument *report : reports) {
        sheets.push_back(report->layOutSheet(device));
        total += 1 + (sheets.back() ? sheets.back()->pageCount() : 0);
    }

    int number = 0;
    const auto nextPage = [&] { return number++ == 0 || device.newPage(); };
    if (first) {
        for (int page = 0; page < first->pageCount(); ++page) {
            if (!nextPage())
                return false;
            first->paintPage(painter, page, number, total);
        }
    }
    for (std::size_t i = 0; i < sheets.size(); ++i) {
        // A report's first page carries no number: it stays the page it
        // has always been.
        if (!nextPage())
            return false;
        reports.at(static_cast<qsizetype>(i))->paint(painter, device);
        for (int page = 0; sheets[i] && page < sheets[i]->pageCount(); ++page) {
            if (!nextPage())
                return false;
            sheets[i]->paintPage(painter, page, number, total);
        }
    }
    return true;
}

Status renderDocuments(QPagedPaintDevice &device, const LeadingText *leading,
                       const QList<const ReportDocument *> &reports)
{
    ReportDocument::widenMargins(device);
    QPainter painter;
    if (!painter.begin(&device))
        return Error{0, "The report cannot be printed: the printer or the output file is not available."};
    const bool painted = paintDocuments(painter, device, leading, reports);
    if (!painter.end() || !painted)
        return Error{0, "The report could not be completed on the printer or in the output file."};
    return success();
}

PrintedDocument::PrintedDocument(const QString &leadingHtml, const QList<ReportContent> &reports)
{
    if (!leadingHtml.isEmpty())
        m_leading = std::make_unique<LeadingText>(leadingHtml);
    for (const ReportContent &report : reports) {
        m_reports.push_back(std::make_unique<ReportDocument>(report.filledHtml, report.sheet));
        m_pages.append(m_reports.back().get());
    }
}

PrintedDocument::~PrintedDocument() = default;

Status PrintedDocument::render(QPagedPaintDevice &device) const
{
    return renderDocuments(device, m_leading.get(), m_pages);
}

bool PrintedDocument::paint(QPainter &painter, QPagedPaintDevice &device) const
{
    return paintDocuments(painter, device, m_leading.get(), m_pages);
}

Status exportReportPdf(const QString &filledHtml, const QString &path, const QPageSize &pageSize)
{
    return exportReportPdf(QStringList{filledHtml}, path, pageSize);
}

Status exportReportPdf(const QStringList &filledHtmls, const QString &path, const QPageSize &pageSize)
{
    QList<ReportContent> reports;
    for (const QString &html : filledHtmls)
        reports.append({html, {}});
    return exportReportPdf(reports, path, pageSize);
}

Status exportReportPdf(const QList<ReportContent> &reports, const QString &path, const QPageSize &pageSize)
{
    return exportDocumentPdf(QString(), reports, path, pageSize);
}

Status exportDocumentPdf(const QString &leadingHtml, const QList<ReportContent> &reports, const QString &path,
                         const QPageSize &pageSize)
{
    if (reports.isEmpty() && leadingHtml.isEmpty())
        return Error{0, (QDir::toNativeSeparators(path) + QStringLiteral("\nThere is no report to write.")).toStdString()};
    const PrintedDocument document(leadingHtml, reports);
    // Written beside the target and renamed over it, so a failed export
    // never leaves half a file under the name asked for.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return fileError(path, file);
    bool painted = false;
    {
        QPdfWriter writer(&file);
        writer.setPageSize(pageSize);
        writer.setTitle(QStringLiteral("Cooling Load Report"));
        writer.setCreator(QStringLiteral("Kelvane 2.0e"));
        ReportDocument::widenMargins(writer);
        QPainter painter;
        if (painter.begin(&writer)) {
            painted = document.paint(painter, writer);
            painted = painter.end() && painted;
        }
    }
    if (!painted) {
        file.cancelWriting();
        return Error{0, (QDir::toNativeSeparators(path)
                         + QStringLiteral("\nThe report could not be written into this file.")).toStdString()};
    }
    if (!file.commit())
        return fileError(path, file);
    return success();
}

} // namespace kelvane
