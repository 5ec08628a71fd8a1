#include "report/reportprinting.h"

#include "model/projectrecord.h"
#include "report/document/papersize.h"
#include "report/reportscreen.h"
#include "report/splitsection.h"
#include "shared/appcontext.h"
#include "shared/userprompts.h"

#include <QDir>
#include <QComboBox>
#include <QGraphicsView>
#include <QLineEdit>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QFileInfo>
#include <QPrinter>
#include <QPrinterInfo>
#include <QShortcut>
#include <QStandardPaths>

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

QString proposedPdfName(const QString &currentFileName, const QString &documentsFolder)
{
    const QFileInfo project(currentFileName);
    const bool untitled =
        currentFileName.isEmpty() || currentFileName == QLatin1String(kUntitled.data(), kUntitled.size());
    const QString name = (untitled ? QStringLiteral("Untitled") : project.completeBaseName()) + QStringLiteral(".pdf");
    const QDir folder = !untitled && project.isAbsolute() ? project.dir() : QDir(documentsFolder);
    return QDir::toNativeSeparators(folder.filePath(name));
}

namespace {

const QString kPdfFilter = QStringLiteral("PDF Files (*.pdf);;All Files (*)");

} // namespace

QString documentsFolder()
{
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    return documents.isEmpty() ? QDir::homePath() : documents;
}

std::optional<QString> askExportPdfFile(UserPrompts &prompts, const QString &currentFileName)
{
    return prompts.saveFileName(QStringLiteral("Export as PDF"), proposedPdfName(currentFileName, documentsFolder()),
                                kPdfFilter, QStringLiteral("pdf"));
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
    if (!m_printer) {
        m_printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
        m_printer->setPageSize(paper());
    }
    return *m_printer;
}

QPageSize ReportPrinting::defaultPaper() const
{
    std::optional<QPageSize> printerDefault;
    if (m_printer && m_printer->outputFormat() == QPrinter::NativeFormat && m_printer->isValid()) {
        const QPageSize size = QPrinterInfo(*m_printer).defaultPageSize();
        if (size.isValid())
            printerDefault = size;
    }
    return paperSize(paperLocale(), printerDefault, std::nullopt);
}

QPageSize ReportPrinting::paper() const
{
    return m_chosenPaper ? *m_chosenPaper : defaultPaper();
}

void ReportPrinting::setChosenPaper(const std::optional<QPageSize> &paper)
{
    m_chosenPaper = paper && paper->isValid() ? paper : std::nullopt;
    if (m_printer)
        m_printer->setPageSize(this->paper());
}

QString ReportPrinting::currentFileName() const
{
    return QString::fromStdString(m_screen.context().session.currentFileName);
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
                                     QString::fromStdString(userNumberLocale().decimalSeparator),
                                     m_screen.details().roomType(),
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
    printer().setDocName(printJobTitle(currentFileName()));
    if (printer().outputFormat() == QPrinter::PdfFormat && !printer().outputFileName().isEmpty()) {
        // Printing to a file: the file is asked for each time, so that a
        // second print never replaces the first one's PDF unasked.
        const std::optional<QString> file = m_prompts.saveFileName(
            QStringLiteral("Print to File"),
            m_printFileFor == currentFileName() ? printer().outputFileName()
                                                : proposedPdfName(currentFileName(), documentsFolder()),
            kPdfFilter, QStringLiteral("pdf"));
        if (!file)
            return;
        printer().setOutputFileName(*file);
        m_printFileFor = currentFileName();
    }
    Status printed = printerReady(printer());
    if (printed.ok())
        printed = ReportDocument(report.value().filledHtml, report.value().sheet).render(printer());
    if (!printed.ok())
        m_prompts.warning(QString::fromStdString(printed.error().text));
}

void ReportPrinting::printSetupAndPreview()
{
    const QPageSize before = printer().pageLayout().pageSize();
    if (!m_prompts.printerSetup(printer(), proposedPdfName(currentFileName(), documentsFolder())))
        return;
    if (printer().outputFormat() == QPrinter::PdfFormat)
        m_printFileFor = currentFileName();
    // The paper the dialog shows is the user's choice once it differs
    // from what would be taken anyway.
    const QPageSize after = printer().pageLayout().pageSize();
    if (!after.isEquivalentTo(before)) {
        m_chosenPaper = after.isEquivalentTo(defaultPaper()) ? std::nullopt : std::optional<QPageSize>(after);
        if (m_paperChosen)
            m_paperChosen(m_chosenPaper);
    }
    const auto report = preparedReport();
    if (!report.ok()) {
        m_prompts.warning(QString::fromStdString(report.error().text));
        return;
    }
    const ReportDocument document(report.value().filledHtml, report.value().sheet);
    printer().setDocName(printJobTitle(currentFileName()));
    Status painted = success();
    showPreview(printer(), [&](QPrinter &target) {
        if (const Status s = document.render(target); !s.ok())
            painted = s;
    });
    if (!painted.ok())
        m_prompts.warning(QString::fromStdString(painted.error().text));
}

Status ReportPrinting::exportPdf(const QString &path, const std::optional<QPageSize> &pageSize)
{
    const auto report = preparedReport();
    if (!report.ok())
        return report.error();
    return exportReportPdf(QList<ReportContent>{report.value()}, path, pageSize ? *pageSize : paper());
}

void ReportPrinting::exportPdfAs()
{
    const std::optional<QString> file = askExportPdfFile(m_prompts, currentFileName());
    if (!file)
        return;
    if (const Status written = exportPdf(*file); !written.ok())
        m_prompts.warning(QString::fromStdString(written.error().text));
}

void ReportPrinting::showPreview(QPrinter &printer, const std::function<void(QPrinter &)> &paint)
{
    if (m_preview) {
        m_preview(printer, paint);
        return;
    }
    runPrintPreview(printer, m_dialogParent, m_prompts, paint);
}

void runPrintPreview(QPrinter &printer, QWidget *parent, UserPrompts &prompts,
                     const std::function<void(QPrinter &)> &paint)
{
    QPrintPreviewDialog dialog(&printer, parent);
    dialog.setWindowTitle(QStringLiteral("Print Preview"));
    auto *help = new QShortcut(QKeySequence(Qt::Key_F1), &dialog);
    QObject::connect(help, &QShortcut::activated, &dialog, [&prompts] { prompts.showHelp(kPrintingHelpContext); });
    QObject::connect(&dialog, &QPrintPreviewDialog::paintRequested, &dialog,
                     [&paint](QPrinter *target) { paint(*target); });
    // The focus lands on the preview, a container that takes no Tab: hand
    // it to the page view inside, which scrolls with the keys, and name
    // what a screen reader meets on the way.
    if (auto *preview = dialog.findChild<QPrintPreviewWidget *>()) {
        preview->setAccessibleName(QStringLiteral("Preview of the printed pages"));
        if (auto *pages = preview->findChild<QGraphicsView *>()) {
            pages->setAccessibleName(QStringLiteral("Printed pages"));
            preview->setFocusProxy(pages);
        }
    }
    for (QComboBox *zoom : dialog.findChildren<QComboBox *>())
        zoom->setAccessibleName(QStringLiteral("Zoom"));
    for (QLineEdit *edit : dialog.findChildren<QLineEdit *>()) {
        // The page number box; the zoom box's own text field is named by it.
        if (!qobject_cast<QComboBox *>(edit->parentWidget()))
            edit->setAccessibleName(QStringLiteral("Page number"));
    }
    dialog.exec();
}

} // namespace kelvane
