#include "app/jobprinting.h"

#include "app/jobwindow.h"
#include "report/document/jobdocument.h"
#include "report/document/papersize.h"
#include "report/reportprinting.h"
#include "shared/appcontext.h"
#include "shared/settings.h"
#include "shared/userprompts.h"

#include <QCheckBox>
#include <QDate>
#include <QDir>
#include <QLocale>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPushButton>
#include <QShortcut>

namespace kelvane {

JobPrinting::JobPrinting(JobWindow &window, AppContext &context)
    : QObject(&window), m_window(window), m_context(context)
{
    m_sheets = new QCheckBox(QStringLiteral("Calculation s&heets"), &window);
    m_sheets->setObjectName(QStringLiteral("chkJobSheets"));
    m_sheets->setAccessibleName(QStringLiteral("Print each room's calculation sheet"));
    // The choice stands until the user changes it, in this and later sessions.
    const QString group = QString::fromLatin1(kPrintingSection);
    const QString key = QString::fromLatin1(kJobSheetsKey);
    if (const auto stored = ReadSetting(group, key); stored)
        m_sheets->setChecked(stored.value() == QLatin1String("1"));
    connect(m_sheets, &QCheckBox::toggled, this, [group, key](bool on) {
        (void)WriteSetting(group, key, on ? QStringLiteral("1") : QStringLiteral("0"));
    });
    auto *print = JobWindow::commandButton(QStringLiteral("cmdPrintJob"), QStringLiteral("&Print..."), QStringLiteral("Print job"), &window);
    auto *preview = JobWindow::commandButton(QStringLiteral("cmdPreviewJob"), QStringLiteral("Print Pre&view..."),
                            QStringLiteral("Print preview of the job"), &window);
    auto *pdf = JobWindow::commandButton(QStringLiteral("cmdExportJobPdf"), QStringLiteral("E&xport as PDF..."),
                        QStringLiteral("Export the job as PDF"), &window);
    for (QWidget *w : std::initializer_list<QWidget *>{m_sheets, print, preview, pdf})
        window.addCommand(w);
    connect(print, &QPushButton::clicked, this, &JobPrinting::print);
    connect(preview, &QPushButton::clicked, this, &JobPrinting::preview);
    connect(pdf, &QPushButton::clicked, this, &JobPrinting::exportPdf);
    auto *printKey = new QShortcut(QKeySequence::Print, &window);
    connect(printKey, &QShortcut::activated, this, &JobPrinting::print);
    auto *pdfKey = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_E), &window);
    connect(pdfKey, &QShortcut::activated, this, &JobPrinting::exportPdf);
}

JobPrinting::~JobPrinting() = default;

void JobPrinting::setCalculationSheets(bool on) { m_sheets->setChecked(on); }

bool JobPrinting::calculationSheets() const { return m_sheets->isChecked(); }

QString JobPrinting::jobFileName() const
{
    return m_window.fileName().isEmpty() ? QStringLiteral("Untitled") : m_window.fileName();
}

QPageSize JobPrinting::paper() const
{
    // The paper chosen in the printer setup dialog of the main window
    // holds for the job too.
    std::optional<QPageSize> chosen;
    if (const auto stored = ReadSetting(QString::fromLatin1(kPrintingSection), QString::fromLatin1(kPaperKey)); stored)
        chosen = paperFromKey(stored.value());
    std::optional<QPageSize> printerDefault;
    if (m_printer && m_printer->outputFormat() == QPrinter::NativeFormat && m_printer->isValid())
        printerDefault = QPrinterInfo(*m_printer).defaultPageSize();
    return paperSize(paperLocale(), printerDefault, chosen);
}

QPrinter &JobPrinting::printer()
{
    if (!m_printer) {
        m_printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
        m_printer->setPageSize(paper());
    }
    return *m_printer;
}

Result<JobPrinting::Content> JobPrinting::content() const
{
    const auto templateHtml = loadReportTemplate(m_context.appPath + QString::fromLatin1(kReportTemplateFile));
    if (!templateHtml.ok())
        return templateHtml.error();
    const Job &job = m_window.job();
    const UnitSystem units = m_window.units();
    const std::string sep = userNumberLocale().decimalSeparator;
    JobSummary summary;
    summary.title = job.title;
    summary.customer = job.customer;
    summary.notes = job.notes;
    summary.jobFile = m_window.fileName().isEmpty() ? QString() : QDir::toNativeSeparators(m_window.fileName());
    summary.date = QLocale().toString(QDate::currentDate(), QLocale::LongFormat);
    summary.header = jobTableHeader(units);
    const ProductCandidates products = m_context.products ? m_context.products() : ProductCandidates{};
    Content content;
    for (int row = 0; row < job.rooms.size(); ++row) {
        const JobRoom &room = job.rooms.at(row);
        const JobRoomResult &result = m_window.roomResult(row);
        summary.rows.push_back(jobTableRow(room.name.toStdString(), room.count, result, units, sep));
        // A room's pages show its split at the supply air temperature its row shows.
        if (countsInBlock(result.state))
            content.rooms.append(roomReport(templateHtml.value(), result.session, QString::fromStdString(sep),
                                            room.roomType, result.split.supplyTemperature,
                                            calculationSheets(), &products));
    }
    summary.blockRow = blockTableRow(m_window.block(), units, sep);
    summary.blockLines = blockLines(m_window.block(), units, sep);
    content.summaryHtml = jobSummaryHtml(summary);
    return content;
}

void JobPrinting::print()
{
    UserPrompts &prompts = m_context.prompts;
    if (!prompts.printerSetup(printer(), proposedPdfName(jobFileName(), documentsFolder())))
        return;
    const auto document = content();
    if (!document.ok()) {
        prompts.warning(QString::fromStdString(document.error().text));
        return;
    }
    printer().setDocName(printJobTitle(jobFileName()));
    Status printed = printerReady(printer());
    if (printed.ok())
        printed = PrintedDocument(document.value().summaryHtml, document.value().rooms).render(printer());
    if (!printed.ok())
        prompts.warning(QString::fromStdString(printed.error().text));
}

void JobPrinting::preview()
{
    const auto document = content();
    if (!document.ok()) {
        m_context.prompts.warning(QString::fromStdString(document.error().text));
        return;
    }
    const PrintedDocument printed(document.value().summaryHtml, document.value().rooms);
    printer().setDocName(printJobTitle(jobFileName()));
    Status painted = success();
    const auto paint = [&](QPrinter &target) {
        if (const Status s = printed.render(target); !s.ok())
            painted = s;
    };
    if (m_preview) {
        m_preview(printer(), paint);
    } else {
        runPrintPreview(printer(), &m_window, m_context.prompts, paint);
    }
    if (!painted.ok())
        m_context.prompts.warning(QString::fromStdString(painted.error().text));
}

void JobPrinting::exportPdf()
{
    UserPrompts &prompts = m_context.prompts;
    const std::optional<QString> file = askExportPdfFile(prompts, jobFileName());
    if (!file)
        return;
    const auto document = content();
    Status written = document.ok() ? exportDocumentPdf(document.value().summaryHtml, document.value().rooms, *file, paper())
                                   : Status(document.error());
    if (!written.ok())
        prompts.warning(QString::fromStdString(written.error().text));
}

} // namespace kelvane
