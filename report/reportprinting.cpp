#include "report/reportprinting.h"

#include "report/reportscreen.h"
#include "report/splitsection.h"
#include "shared/appcontext.h"
#include "shared/userprompts.h"

#include <QDir>
#include <QPrintPreviewDialog>
#include <QFileInfo>
#include <QPrinter>
#include <QShortcut>

namespace kelvane {

Status printerReady(const QPrinter &printer)
{
    if (printer.outputFormat() == QPrinter::PdfFormat) {
        if (printer.outputFileName().isEmpty())
            return Error{0, "No printer is installed. Install a printer, or choose printing to a file in "
                            "Print Setup and Preview."};
        return success();
    }
    if (!printer.isValid())
        return Error{0, QStringLiteral("The printer \"%1\" is not available.").arg(printer.printerName()).toStdString()};
    return success();
}

QString printJobTitle(const QString &currentFileName)
{
    return QStringLiteral("Kelvane - ") + QFileInfo(currentFileName).fileName();
}

ReportPrinting::ReportPrinting(ReportScreen &screen, UserPrompts &prompts, QWidget *dialogParent)
    : m_screen(screen), m_prompts(prompts), m_dialogParent(dialogParent)
{
}

QPrinter &ReportPrinting::printer()
{
    // Made on first use: a printer loads the print system's plugin and
    // asks the print service for its printers, which can take seconds
    // with a slow network printer, and most sessions never print.
    if (!m_printer)
        m_printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    return *m_printer;
}

ReportPrinting::~ReportPrinting() = default;

Result<QString> ReportPrinting::reportFromPrintTable()
{
    auto record = m_screen.printTable().read();
    if (!record.ok())
        return record.error();
    const AppContext &context = m_screen.context();
    auto html = loadReportTemplate(context.appPath + QString::fromLatin1(kReportTemplateFile));
    if (!html.ok())
        return html.error();
    ReportFields fields = std::move(record.value());
    insertProgramPlaceholders(fields, QString::fromStdString(context.session.currentFileName));
    return fillReportTemplate(html.value(), fields);
}

CalculationSheet ReportPrinting::sheet() const
{
    const AppContext &context = m_screen.context();
    const Session &session = context.session;
    const ProductCandidates products = context.products ? context.products() : ProductCandidates{};
    return kelvane::calculationSheet(session.record, session.caches, session.units,
                                     QString::fromStdString(userNumberLocale().decimalSeparator), m_roomType,
                                     QDir::toNativeSeparators(QString::fromStdString(session.currentFileName)),
                                     m_screen.details().split().supplyTemperature(), &products);
}

Result<ReportContent> ReportPrinting::preparedReport()
{
    m_screen.recalculate();
    if (const Status updated = m_screen.updatePrintTable(); !updated.ok())
        return updated.error();
    auto html = reportFromPrintTable();
    if (!html.ok())
        return html.error();
    return ReportContent{html.value(), m_withSheet ? sheet() : CalculationSheet{}};
}

void ReportPrinting::print()
{
    const auto report = preparedReport();
    if (!report.ok()) {
        m_prompts.warning(QString::fromStdString(report.error().text));
        return;
    }
    printer().setDocName(printJobTitle(QString::fromStdString(m_screen.context().session.currentFileName)));
    Status printed = printerReady(printer());
    if (printed.ok())
        printed = ReportDocument(report.value().filledHtml, report.value().sheet).render(printer());
    if (!printed.ok())
        m_prompts.warning(QString::fromStdString(printed.error().text));
}

void ReportPrinting::printSetupAndPreview()
{
    if (!m_prompts.printerSetup(printer()))
        return;
    const auto report = preparedReport();
    if (!report.ok()) {
        m_prompts.warning(QString::fromStdString(report.error().text));
        return;
    }
    const ReportDocument document(report.value().filledHtml, report.value().sheet);
    printer().setDocName(printJobTitle(QString::fromStdString(m_screen.context().session.currentFileName)));
    Status painted = success();
    showPreview(printer(), [&](QPrinter &target) {
        if (const Status s = document.render(target); !s.ok())
            painted = s;
    });
    if (!painted.ok())
        m_prompts.warning(QString::fromStdString(painted.error().text));
}

Status ReportPrinting::exportPdf(const QString &path, const QPageSize &pageSize)
{
    const auto report = preparedReport();
    if (!report.ok())
        return report.error();
    return exportReportPdf(QList<ReportContent>{report.value()}, path, pageSize);
}

void ReportPrinting::showPreview(QPrinter &printer, const std::function<void(QPrinter &)> &paint)
{
    if (m_preview) {
        m_preview(printer, paint);
        return;
    }
    QPrintPreviewDialog dialog(&printer, m_dialogParent);
    dialog.setWindowTitle(QStringLiteral("Print Preview"));
    auto *help = new QShortcut(QKeySequence(Qt::Key_F1), &dialog);
    QObject::connect(help, &QShortcut::activated, &dialog, [this] { m_prompts.showHelp(kPrintingHelpContext); });
    QObject::connect(&dialog, &QPrintPreviewDialog::paintRequested, &dialog,
                     [&paint](QPrinter *target) { paint(*target); });
    dialog.exec();
}

} // namespace kelvane
