#include "tools/kelvane-calc/pdfpages.h"

#include "report/document/papersize.h"
#include "report/document/reportdocument.h"
#include "shared/text/text.h"

#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <QLocale>

namespace kelvane::calc {

PdfPages::PdfPages(const QString &templateFile, bool sheet, RoomType roomType)
    : m_template(loadReportTemplate(templateFile)), m_sheet(sheet), m_roomType(roomType)
{
}

void PdfPages::add(const Session &session, const RoomTexts &texts)
{
    add(session, texts, m_roomType);
}

void PdfPages::add(const Session &session, const RoomTexts &texts, RoomType roomType)
{
    if (!m_template)
        return;
    // The program names the file by the full path its Open dialog gave,
    // and "Untitled" once a default project stands in for it.
    const QString shownFile = shownProjectFile(session.currentFileName);
    m_pages.append({roomFirstPage(m_template.value(), texts.fields, shownFile),
                    m_sheet ? calculationSheet(texts.details, texts.summary, texts.units,
                                               QString::fromStdString(texts.decimalSeparator), roomType, shownFile,
                                               texts.split.supplyTemperature, texts.drivers ? &*texts.drivers : nullptr)
                            : CalculationSheet{}});
}

Status PdfPages::write(const QString &path) const
{
    if (!m_template)
        return m_template.error();
    // No printer here: the paper of the user's locale, as the program's
    // export without a printer.
    return exportDocumentPdf(m_job ? jobSummaryHtml(m_summary) : QString(), m_pages, path,
                             paperSize(paperLocale(), std::nullopt, std::nullopt));
}

void PdfPages::setJobSummary(const Job &job, const QString &jobFile, const BlockFigures &block, UnitSystem units,
                             std::string_view decimalSeparator)
{
    m_job = true;
    m_summary.title = job.title;
    m_summary.customer = job.customer;
    m_summary.notes = job.notes;
    m_summary.jobFile = QDir::toNativeSeparators(QFileInfo(jobFile).absoluteFilePath());
    m_summary.date = QLocale().toString(QDate::currentDate(), QLocale::LongFormat);
    m_summary.header = jobTableHeader(units);
    m_summary.blockRow = blockTableRow(block, units, decimalSeparator);
    m_summary.blockLines = blockLines(block, units, decimalSeparator);
}

} // namespace kelvane::calc
