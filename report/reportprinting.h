#pragma once

// The main window's two print commands and a PDF export. Both commands
// recalculate first, so what is printed matches the current project,
// write the Report screen's texts into the print table and build the
// report from the record read back from it: the printed page shows what
// the print table holds. Every failure after the printer setup dialog
// (no print database, an empty print table, a missing template, a printer
// that cannot print) is shown as a warning with its text; the project
// itself is never touched.

#include "model/result.h"
#include "report/document/reportdocument.h"

#include <QPageSize>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

class QPrinter;
class QWidget;

namespace kelvane {

class ReportScreen;
class UserPrompts;

// Qt's print preview of the pages `paint` draws on `printer`, as every
// preview of the program shows it: its title, F1 for the printing topic,
// and a keyboard path through it.
void runPrintPreview(QPrinter &printer, QWidget *parent, UserPrompts &prompts,
                     const std::function<void(QPrinter &)> &paint);

class ReportPrinting {
public:
    // Shows a preview of the report on `printer`: calls `paint` for every
    // repaint. The program opens a QPrintPreviewDialog titled "Print
    // Preview"; tests render instead.
    using Preview = std::function<void(QPrinter &printer, const std::function<void(QPrinter &)> &paint)>;

    ReportPrinting(ReportScreen &screen, UserPrompts &prompts, QWidget *dialogParent = nullptr);
    ~ReportPrinting();
    ReportPrinting(const ReportPrinting &) = delete;
    ReportPrinting &operator=(const ReportPrinting &) = delete;

    // File > Print: Recalculate, update the print table, print the report
    // on the current printer. Printing to a file asks for the file each
    // time, in a save dialog that asks before replacing one.
    void print();

    // File > Print Setup and Preview: the printer setup dialog; cancelled,
    // nothing else happens. Then Recalculate, update, preview.
    void printSetupAndPreview();

    // File > Export as PDF: a save dialog proposing the project's name
    // beside it (it asks before replacing a file), then the document the
    // printer would print, on the paper it would use, into that file.
    void exportPdfAs();

    // Recalculate, update, and write the report as a PDF file instead of
    // printing it, on `pageSize` or else paper(). Reports nothing itself.
    Status exportPdf(const QString &path, const std::optional<QPageSize> &pageSize = std::nullopt);

    // The paper the user chose in the printer setup dialog; the program
    // keeps it between sessions. Without one, the printer's default and
    // then the locale's custom apply (report/document/papersize.h).
    void setChosenPaper(const std::optional<QPageSize> &paper);
    std::optional<QPageSize> chosenPaper() const { return m_chosenPaper; }
    // Called when the setup dialog changes the choice (nullopt: the
    // default was taken again).
    void setPaperChosenHook(std::function<void(const std::optional<QPageSize> &)> hook)
    {
        m_paperChosen = std::move(hook);
    }
    // The paper a print or an export goes on now.
    QPageSize paper() const;

    // The printer of this session: the one last chosen in the setup
    // dialog. Made when it is first needed, not at start.
    QPrinter &printer();

    void setPreview(Preview preview) { m_preview = std::move(preview); }

    // Whether the calculation sheet follows the first page. Off, the report
    // is the one page it has always been; the program turns it on.
    void setCalculationSheet(bool on) { m_withSheet = on; }
    bool calculationSheet() const { return m_withSheet; }
    // The calculation sheet of the open project as it stands, in the
    // session's unit system, with the supply air and the room type the
    // Report panel shows. Does not recalculate the screen.
    CalculationSheet sheet() const;

    // What the report shows for this date and file: the print table's
    // record read back, filled into AppPath + "kelvprint.rpt". Does not
    // recalculate or update.
    Result<QString> reportFromPrintTable();

private:
    Result<ReportContent> preparedReport();
    QString currentFileName() const;
    QPageSize defaultPaper() const;
    void showPreview(QPrinter &printer, const std::function<void(QPrinter &)> &paint);

    ReportScreen &m_screen;
    UserPrompts &m_prompts;
    QWidget *m_dialogParent;
    std::unique_ptr<QPrinter> m_printer;
    Preview m_preview;
    bool m_withSheet = false;
    std::optional<QPageSize> m_chosenPaper;
    QString m_printFileFor;  // the project whose print file was last chosen
    std::function<void(const std::optional<QPageSize> &)> m_paperChosen;
};

// The PDF a print to a file or an export proposes: the project's name
// beside the project ("/work/office.rcf" → "/work/office.pdf"); an
// untitled project's goes into `documentsFolder` as "Untitled.pdf".
QString proposedPdfName(const QString &currentFileName, const QString &documentsFolder);

// The user's documents folder, or the home folder without one.
QString documentsFolder();

// Asks through the save dialog "Export as PDF" where the PDF of the
// document named `currentFileName` goes (proposedPdfName); nothing when
// the user cancels.
std::optional<QString> askExportPdfFile(UserPrompts &prompts, const QString &currentFileName);

// The name a print job carries, so that a print queue or a PDF printer
// names its output: "Kelvane - office.rcf" ("Kelvane - Untitled").
QString printJobTitle(const QString &currentFileName);

// Whether `printer` can print at all: a real printer, or a file chosen
// for its output. Fails with a text a user understands.
Status printerReady(const QPrinter &printer);

} // namespace kelvane
