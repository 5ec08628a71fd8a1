// Print, Print Setup and Preview, and the PDF export: what reaches the
// print table, what reaches the page, and every way printing can fail
// without touching the project.

#include "pdftext.h"
#include "reportfixture.h"
#include "common/testbase.h"
#include "report/document/papersize.h"
#include "report/reportdetails.h"
#include "report/reportprinting.h"
#include "engine/sizing.h"

#include <QApplication>
#include <QLabel>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QStandardPaths>
#include <QTimer>
#include <QtTest>

using namespace kelvane;
using namespace kelvane::test;

namespace {

// kCustomer holds a line break and kProject holds <, > and &, so the tests can check that both
// reach the page as written.
const QString kCustomer = QStringLiteral("ACME Cold Storage Ltd.\nJohn Smith");
const QString kProject = QStringLiteral("Office 2.14 <second floor> & annex");

// Sends the printer's output to a PDF file; the failures test passes an empty path to stand for a
// printer that is not ready.
void printToFile(QPrinter &printer, const QString &path)
{
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(path);
}

QString cell(ReportFixture &f, const char *name)
{
    // Looks up a label by object name among the screen's children and returns its shown text.
    return f.screen->findChild<QLabel *>(QLatin1String(name))->text();
}

} // namespace

class TestReportPrinting : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Runs before each test function, so each one fails on an unexpected warning.
    void init() { failOnUnexpectedWarnings(); }
    // Print right after an edit, without visiting the Report screen: the
    // record holds the new figures, in the session's units, and the page
    // shows them.
    void printStoresTheCurrentTexts_data()
    {
        QTest::addColumn<UnitSystem>("units");
        QTest::addColumn<QString>("gainHeader");
        QTest::addColumn<QString>("loadHeader");
        QTest::newRow("International") << UnitSystem::International << "Heat Gain (Watts)" << "Heat Load (Watts)";
        QTest::newRow("American") << UnitSystem::American << "Heat Gain (BTU/h)" << "Heat Load (BTU/h)";
    }

    void printStoresTheCurrentTexts()
    {
        QFETCH(UnitSystem, units);
        QFETCH(QString, gainHeader);
        QFETCH(QString, loadHeader);
        // The record is changed after the fixture is built, and a copy is kept to show that
        // printing does not alter the session.
        ReportFixture f(ReportFixture::Complete, units);
        f.session.record.WallLength[1] = 9000;
        const ProjectRecord before = f.session.record;

        ReportPrinting printing(*f.screen, f.prompts);
        const QString pdf = f.path(QStringLiteral("printed.pdf"));
        printToFile(printing.printer(), pdf);
        // The answer is queued before print() because printing to a file opens a save dialog,
        // which takes the queued path.
        f.prompts.answerFile(pdf);  // printing to a file asks for the file
        printing.print();
        // Exactly one prompt, the save dialog, and no warning.
        QCOMPARE(f.prompts.kinds(), QStringList{QStringLiteral("save")});

        const auto stored = storedRecord(f.path(QStringLiteral("kelvprint.mdb")));
        // The stored row must match the session's figures together with the customer and project
        // texts.
        QCOMPARE(stored, expectedRecord(f.session, kCustomer, kProject));
        QCOMPARE(stored.value(QStringLiteral("gains")), gainHeader);
        QCOMPARE(stored.value(QStringLiteral("rloads")), loadHeader);
        // The total row's share is always stored as 100.
        QCOMPARE(stored.value(QStringLiteral("ratio total")), QStringLiteral("100"));

        const QString text = squeezed(pdfText(pdf));
        QVERIFY(text.contains(gainHeader));
        // The total row reads "Total", its gain and 100 in sequence on the squeezed page text.
        QVERIFY(text.contains(QStringLiteral("Total ") + stored.value(QStringLiteral("gain total")) + QStringLiteral(" 100")));
        // The page shows the project text with its <, > and & as plain characters.
        QVERIFY(text.contains(QStringLiteral("Office 2.14 <second floor> & annex")));
        QCOMPARE(pdfPageCount(pdf), 1);
        // The job is named after the project, for a print queue or a PDF printer.
        QCOMPARE(printing.printer().docName(), QStringLiteral("Kelvane - Untitled"));

        // Printing writes only the print table; the session record stays as it was and the
        // document is still unmodified.
        QVERIFY(f.session.record == before);
        QVERIFY(!f.session.docChanged);
    }

    void printJobTitle_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("title");
        QTest::newRow("untitled") << "Untitled" << "Kelvane - Untitled";
        // Only the file name is used in the title, without its folder.
        QTest::newRow("saved") << "/home/ann/Projects/office.rcf" << "Kelvane - office.rcf";
        QTest::newRow("no folder") << "office 2.rcf" << "Kelvane - office 2.rcf";
    }

    void printJobTitle()
    {
        QFETCH(QString, file);
        QFETCH(QString, title);
        QCOMPARE(kelvane::printJobTitle(file), title);
    }

    // Rows that do not apply are stored as empty texts.
    void blankRows_data()
    {
        QTest::addColumn<bool>("rectangular");
        QTest::addColumn<bool>("detailed");
        QTest::addColumn<QStringList>("blank");
        QTest::addColumn<QStringList>("filled");
        // Turns a list of C strings into a QStringList for the data rows.
        auto list = [](std::initializer_list<const char *> items) {
            QStringList l;
            for (const char *i : items)
                l << QLatin1String(i);
            return l;
        };
        // A rectangular, detailed room leaves wall 0 and the service rows blank while walls 3 and
        // 4, doors and motors carry figures.
        QTest::newRow("rectangular room") << true << true << list({"gain wall 0", "ratio wall 0", "gain service", "ratio service"})
                                          << list({"gain wall 3", "gain wall 4", "gain doors", "ratio motors"});
        // Without detail, the door, people, light and motor rows are blank while wall 0, service
        // and the supplementary load keep figures.
        QTest::newRow("not detailed") << false << false
                                      << list({"gain doors", "gain people", "gain lights", "gain motors", "ratio doors",
                                               "ratio people", "ratio lights", "ratio motors"})
                                      << list({"gain wall 0", "gain service", "ratio service", "rload sup"});
    }

    void blankRows()
    {
        QFETCH(bool, rectangular);
        QFETCH(bool, detailed);
        QFETCH(QStringList, blank);
        QFETCH(QStringList, filled);
        ReportFixture f;
        f.session.record.RoomLayout = rectangular ? kRectangular : kLShaped;
        f.session.record.MiscDet = detailed ? 1 : 0;
        // MiscGains is the same 10 in both rows, so only layout and detail differ between them.
        f.session.record.MiscGains = 10;
        ReportPrinting printing(*f.screen, f.prompts);
        const QString pdf = f.path(QStringLiteral("r.pdf"));
        // The export writes the print table first, which is why the stored record is read after
        // it.
        QVERIFY(printing.exportPdf(pdf).ok());
        const auto stored = storedRecord(f.path(QStringLiteral("kelvprint.mdb")));
        for (const QString &name : blank)
            QVERIFY2(stored.contains(name) && stored.value(name).isEmpty(), qPrintable(name));
        for (const QString &name : filled)
            QVERIFY2(!stored.value(name).isEmpty(), qPrintable(name));
        // The page shows the row with empty cells, and never a stray brace.
        const QString text = squeezed(pdfText(pdf));
        QVERIFY(!text.contains(QLatin1String("{{")));
    }

    // The page is built from the print table's record, not from memory.
    void reportReadsTheRecordBack()
    {
        ReportFixture f;
        ReportPrinting printing(*f.screen, f.prompts);
        // The print table is filled from the project first.
        QVERIFY(f.screen->updatePrintTable().ok());
        // A figure the calculation could not produce is written straight into the table, so
        // finding it in the HTML proves the page is read back from the table.
        QVERIFY(execSql(f.path(QStringLiteral("kelvprint.mdb")),
                        QStringLiteral("UPDATE totals SET \"gain wall 1\" = ?"), {QStringLiteral("424242.4")}));
        const auto html = printing.reportFromPrintTable();
        QVERIFY(html.ok());
        QVERIFY(html.value().contains(QLatin1String("424242.4")));
        // In the HTML the project text is escaped, unlike on the printed page.
        QVERIFY(html.value().contains(QLatin1String("Office 2.14 &lt;second floor&gt; &amp; annex")));
    }

    // Each failure is one warning with its text; nothing is printed and
    // the project stays as it was.
    void failures_data()
    {
        QTest::addColumn<int>("option");
        QTest::addColumn<bool>("printerReady");
        QTest::addColumn<QString>("loadWarning");
        QTest::addColumn<QString>("printWarning");
        // A missing print database warns both when the fixture loads and again at print.
        QTest::newRow("print database missing") << int(ReportFixture::NoDatabase) << true << "kelvprint.mdb"
                                                << "kelvprint.mdb";
        // An empty table loads without a warning and fails only when printing finds no record.
        QTest::newRow("empty print table") << int(ReportFixture::EmptyTable) << true << "" << "No current record.";
        // A missing template is found only at print time, by its file name in the warning.
        QTest::newRow("template missing") << int(ReportFixture::NoTemplate) << true << "" << "kelvprint.rpt";
        // The "no printer" row keeps every file in place and only leaves the printer's output path
        // empty.
        QTest::newRow("no printer") << int(ReportFixture::Complete) << false << "" << "No printer is installed.";
    }

    void failures()
    {
        QFETCH(int, option);
        QFETCH(bool, printerReady);
        QFETCH(QString, loadWarning);
        QFETCH(QString, printWarning);
        // Building the fixture may itself raise the load warning checked just below.
        ReportFixture f{ReportFixture::Option(option)};
        if (loadWarning.isEmpty()) {
            QCOMPARE(f.prompts.kinds(), QStringList());
        } else {
            QCOMPARE(f.prompts.kinds(), QStringList{QStringLiteral("warning")});
            QVERIFY(f.prompts.lastText().contains(loadWarning));
        }
        f.prompts.clear();
        // The document is marked changed so the test can show that a failed print does not clear
        // that mark.
        f.session.docChanged = true;
        const ProjectRecord before = f.session.record;

        ReportPrinting printing(*f.screen, f.prompts);
        const QString pdf = f.path(QStringLiteral("printed.pdf"));
        // An empty output path is what makes print() report that no printer is installed.
        printToFile(printing.printer(), printerReady ? pdf : QString());
        printing.print();
        QCOMPARE(f.prompts.kinds(), QStringList{QStringLiteral("warning")});
        QVERIFY2(f.prompts.lastText().contains(printWarning), qPrintable(f.prompts.lastText()));
        // No PDF appears, whatever the failure.
        QVERIFY(!QFile::exists(pdf));

        // The same through the preview command and the export; a preview
        // needs no printer.
        f.prompts.clear();
        f.prompts.answerPrinter(true);
        bool previewed = false;
        printing.setPreview([&](QPrinter &, const auto &) { previewed = true; });
        // The setup dialog is accepted; the preview then either runs the replaced hook or warns.
        printing.printSetupAndPreview();
        QStringList kinds{QStringLiteral("printer")};
        // For "no printer" the only problem is the printer, so the preview and the export work:
        // prompts are just "printer", previewed is true and the export succeeds; every other row
        // adds a warning, does not preview and fails the export.
        if (printerReady)
            kinds << QStringLiteral("warning");
        QCOMPARE(f.prompts.kinds(), kinds);
        QCOMPARE(previewed, !printerReady);
        QCOMPARE(printing.exportPdf(f.path(QStringLiteral("export.pdf"))).ok(), !printerReady);

        QVERIFY(f.session.record == before);
        // docChanged stays true, the mark set before the failures.
        QVERIFY(f.session.docChanged);
    }

    // Cancelling the printer setup neither recalculates nor previews.
    void setupCancelled()
    {
        ReportFixture f;
        f.screen->recalculate();
        // The total is read after a recalculation; the height then changes without one, so the
        // label can only change if the cancelled setup recalculates.
        const QString shown = cell(f, "lblQtotal");
        f.session.record.WallHeight = 4500;
        f.prompts.answerPrinter(false);
        ReportPrinting printing(*f.screen, f.prompts);
        bool previewed = false;
        printing.setPreview([&](QPrinter &, const auto &) { previewed = true; });
        printing.printSetupAndPreview();
        QVERIFY(!previewed);
        QCOMPARE(f.prompts.kinds(), QStringList{QStringLiteral("printer")});
        // The total label still shows the text from before the cancel.
        QCOMPARE(cell(f, "lblQtotal"), shown);
    }

    // Setup accepted: recalculated, stored, and the preview paints the
    // report on the chosen printer.
    void setupAndPreview()
    {
        ReportFixture f(ReportFixture::Complete, UnitSystem::American);
        // Safety is raised before the setup, so the page shows the safety load only if the preview
        // recalculates and stores first.
        f.session.record.Safety = 25;
        f.prompts.answerPrinter(true);
        ReportPrinting printing(*f.screen, f.prompts);
        const QString pdf = f.path(QStringLiteral("preview.pdf"));
        // The preview hook sends the printer to a PDF and calls the given paint function, so the
        // painted report can be read back as text.
        printing.setPreview([&](QPrinter &printer, const auto &paint) {
            printToFile(printer, pdf);
            paint(printer);
        });
        printing.printSetupAndPreview();
        QCOMPARE(f.prompts.kinds(), QStringList{QStringLiteral("printer")});
        const auto stored = storedRecord(f.path(QStringLiteral("kelvprint.mdb")));
        QCOMPARE(stored, expectedRecord(f.session, kCustomer, kProject));
        const QString text = squeezed(pdfText(pdf));
        // The stored safety load must be the figure beside "Safety" on the painted page.
        QVERIFY(text.contains(QStringLiteral("Safety ") + stored.value(QStringLiteral("rload safe"))));
        QVERIFY(text.contains(QLatin1String("Heat Load (BTU/h)")));
    }

    // The program's own preview window, closed as soon as it shows.
    void previewWindow()
    {
        ReportFixture f;
        f.prompts.answerPrinter(true);
        ReportPrinting printing(*f.screen, f.prompts);
        printToFile(printing.printer(), f.path(QStringLiteral("unused.pdf")));
        QString title;
        // The zero-delay timer fires once the modal preview's event loop runs; without a dialog
        // the title stays empty and the comparison below fails.
        QTimer::singleShot(0, [&] {
            auto *dialog = qobject_cast<QPrintPreviewDialog *>(QApplication::activeModalWidget());
            if (dialog) {
                title = dialog->windowTitle();
                QVERIFY(QTest::qWaitForWindowActive(dialog));
                // F1 in the dialog must raise a help prompt, recorded by the fake prompts.
                QTest::keyClick(dialog, Qt::Key_F1);  // its help topic
                // Rejecting the dialog lets printSetupAndPreview() return.
                dialog->reject();
            }
        });
        printing.printSetupAndPreview();
        QCOMPARE(title, QStringLiteral("Print Preview"));
        QCOMPARE(f.prompts.kinds(), (QStringList{QStringLiteral("printer"), QStringLiteral("help")}));
        // The help prompt carries the printing help context number as its text.
        QCOMPARE(f.prompts.lastText(), QString::number(kPrintingHelpContext));
    }

    // A busy project as the client receives it: every figure of the record
    // on one page, in both unit systems and on both paper sizes.
    void busyProjectPdf_data()
    {
        QTest::addColumn<UnitSystem>("units");
        QTest::addColumn<QPageSize>("pageSize");
        QTest::newRow("International, A4") << UnitSystem::International << QPageSize(QPageSize::A4);
        QTest::newRow("American, Letter") << UnitSystem::American << QPageSize(QPageSize::Letter);
    }

    void busyProjectPdf()
    {
        QFETCH(UnitSystem, units);
        QFETCH(QPageSize, pageSize);
        ReportFixture f(ReportFixture::Complete, units);
        // The file name contains a space and must appear on the page as written.
        f.session.currentFileName = "/projects/cold store.rcf";
        ReportPrinting printing(*f.screen, f.prompts);
        const QString pdf = f.path(QStringLiteral("busy.pdf"));
        const Status exported = printing.exportPdf(pdf, pageSize);
        QVERIFY2(exported.ok(), exported.ok() ? "" : exported.error().text.c_str());
        QCOMPARE(pdfPageCount(pdf), 1);
        const QString text = squeezed(pdfText(pdf));
        const auto stored = storedRecord(f.path(QStringLiteral("kelvprint.mdb")));
        for (auto it = stored.cbegin(); it != stored.cend(); ++it) {
            // Multi-line values such as the customer text are checked line by line, since each
            // line stands on the page by itself.
            for (const QString &line : it.value().split(QLatin1Char('\n')))
                QVERIFY2(text.contains(line), qPrintable(it.key() + QStringLiteral(": ") + line));
        }
        QVERIFY(text.contains(QLatin1String("/projects/cold store.rcf")));
        // The date is today's in the default locale's long format.
        QVERIFY(text.contains(QLocale().toString(QDate::currentDate(), QLocale::LongFormat)));
    }

    // With the calculation sheet on, the same first page is followed by
    // the sheet of the project as it stands, in the session's units.
    void calculationSheetFollowsTheSamePage_data() { busyProjectPdf_data(); }

    void calculationSheetFollowsTheSamePage()
    {
        QFETCH(UnitSystem, units);
        QFETCH(QPageSize, pageSize);
        ReportFixture f(ReportFixture::Complete, units);
        ReportPrinting printing(*f.screen, f.prompts);
        // The calculation sheet is off until it is switched on.
        QVERIFY(!printing.calculationSheet());
        const QString plain = f.path(QStringLiteral("plain.pdf"));
        QVERIFY(printing.exportPdf(plain, pageSize).ok());
        printing.setCalculationSheet(true);
        const QString withSheet = f.path(QStringLiteral("sheet.pdf"));
        QVERIFY(printing.exportPdf(withSheet, pageSize).ok());

        QVERIFY(pdfPageCount(withSheet) >= 2);
        // pdfText separates pages with form feeds; the first page must be the same text as the
        // export without the sheet.
        const QStringList pages = pdfText(withSheet).split(QLatin1Char('\f'));
        QCOMPARE(pages.first(), pdfText(plain).split(QLatin1Char('\f')).first());
        const QString sheet = squeezed(pages.mid(1).join(QLatin1Char(' ')));
        const auto stored = storedRecord(f.path(QStringLiteral("kelvprint.mdb")));
        const QString unit = units == UnitSystem::American ? QStringLiteral(" BTU/h") : QStringLiteral(" W");
        QVERIFY(sheet.contains(QStringLiteral("Calculation Sheet")));
        // The sheet must end its load sum with "= ", the stored total load and the session's unit.
        QVERIFY2(sheet.contains(QStringLiteral("= ") + stored.value(QStringLiteral("rload total")) + unit), qPrintable(sheet));
        // Neither export asks anything.
        QCOMPARE(f.prompts.kinds(), QStringList());
    }

    // The sheet compares the load per floor area with the band the Report
    // panel's "Typical for" list shows, as the panel's own notes do.
    void sheetComparesWithThePanelsRoomType()
    {
        ReportFixture f;
        ReportPrinting printing(*f.screen, f.prompts);
        const QString any = QString::fromLatin1(roomTypeBand(RoomType::Unspecified).caption.data());
        const QString rooms = QString::fromLatin1(roomTypeBand(RoomType::Residential).caption.data());
        // With no room type chosen, the sheet uses the band of the unspecified type.
        QVERIFY(printing.sheet().html.contains(any));
        // After the details change the room type, the next sheet built shows the residential band
        // and no longer the unspecified one.
        f.screen->details().setRoomType(RoomType::Residential);
        const QString sheet = printing.sheet().html;
        QVERIFY2(sheet.contains(rooms), qPrintable(sheet));
        QVERIFY(!sheet.contains(any));
    }

    void proposedPdfName_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("proposed");
        QTest::newRow("beside the project") << "/home/ann/Projects/office.rcf" << "/home/ann/Projects/office.pdf";
        // Only the last suffix is replaced, so the dots inside the name stay.
        QTest::newRow("dots in the name") << "/p/floor 2.north.rcf" << "/p/floor 2.north.pdf";
        // A job file is proposed under its own name too, with .pdf in place of .rcj.
        QTest::newRow("a job") << "/p/hotel.rcj" << "/p/hotel.pdf";
        // Without a folder in the name, untitled or not, the PDF is proposed in the documents
        // folder given to the function.
        QTest::newRow("untitled") << "Untitled" << "/home/ann/Documents/Untitled.pdf";
        QTest::newRow("no folder") << "office.rcf" << "/home/ann/Documents/office.pdf";
    }

    void proposedPdfName()
    {
        QFETCH(QString, file);
        QFETCH(QString, proposed);
        // The expected path is compared in native separators.
        QCOMPARE(kelvane::proposedPdfName(file, QStringLiteral("/home/ann/Documents")),
                 QDir::toNativeSeparators(proposed));
    }

    // Printing to a file twice never replaces the first PDF unasked: each
    // print shows a save dialog (which asks before replacing), proposing
    // the file chosen before for the same project.
    void printToFileAsksEachTime()
    {
        ReportFixture f;
        f.session.currentFileName = f.path(QStringLiteral("office.rcf")).toStdString();
        ReportPrinting printing(*f.screen, f.prompts);
        // A file name set on the printer beforehand does not become the proposed name.
        printToFile(printing.printer(), f.path(QStringLiteral("chosen in setup.pdf")));
        const QString first = f.path(QStringLiteral("first.pdf"));
        f.prompts.answerFile(first);
        printing.print();
        QCOMPARE(f.prompts.kinds(), QStringList{QStringLiteral("save")});
        // Not chosen for this project: its own name beside it.
        QCOMPARE(f.prompts.lastInitialName(), QDir::toNativeSeparators(f.path(QStringLiteral("office.pdf"))));
        QCOMPARE(pdfPageCount(first), 1);
        // The write time is kept to show that the cancelled second print leaves the first PDF
        // untouched.
        const QDateTime written = QFileInfo(first).lastModified();

        f.prompts.clear();
        f.prompts.answerFile(std::nullopt);  // cancelled: nothing printed
        printing.print();
        QCOMPARE(f.prompts.kinds(), QStringList{QStringLiteral("save")});
        // For the second print the dialog proposes the file chosen the first time for this
        // project.
        QCOMPARE(f.prompts.lastInitialName(), first);
        QCOMPARE(QFileInfo(first).lastModified(), written);
    }

    // Export as PDF: a save dialog proposing the project's name beside it,
    // then the document as printed; cancelled, nothing is written.
    void exportAsPdf()
    {
        ReportFixture f;
        f.session.currentFileName = f.path(QStringLiteral("office.rcf")).toStdString();
        ReportPrinting printing(*f.screen, f.prompts);
        // The calculation sheet is on, so the export holds the report page and the sheet.
        printing.setCalculationSheet(true);
        f.prompts.answerFile(std::nullopt);
        printing.exportPdfAs();
        QCOMPARE(f.prompts.kinds(), QStringList{QStringLiteral("save")});
        QCOMPARE(f.prompts.lastInitialName(), QDir::toNativeSeparators(f.path(QStringLiteral("office.pdf"))));
        // Cancelled, the export writes nothing at the proposed path.
        QVERIFY(!QFile::exists(f.path(QStringLiteral("office.pdf"))));

        f.prompts.clear();
        const QString pdf = f.path(QStringLiteral("office.pdf"));
        f.prompts.answerFile(pdf);
        printing.exportPdfAs();
        QCOMPARE(f.prompts.kinds(), QStringList{QStringLiteral("save")});
        // At least three pages: the report page and a sheet of two or more.
        QVERIFY(pdfPageCount(pdf) >= 3);
        QVERIFY(pdfText(pdf).contains(QStringLiteral("Calculation Sheet")));
    }

    // The paper: the user's choice, else the locale's custom (no printer
    // here); the choice made in the setup dialog is handed on for keeping.
    void paperFollowsChoiceAndLocale_data()
    {
        QTest::addColumn<QByteArray>("lcAll");
        QTest::addColumn<QString>("chosen");
        QTest::addColumn<QString>("pageSize");
        // With no choice made, the locale in LC_ALL decides; a choice decides against the locale
        // in the last two rows.
        QTest::newRow("C locale") << QByteArray("C.UTF-8") << QString() << "A4";
        QTest::newRow("American") << QByteArray("en_US.UTF-8") << QString() << "Letter";
        QTest::newRow("German") << QByteArray("de_DE.UTF-8") << QString() << "A4";
        QTest::newRow("American, A4 chosen") << QByteArray("en_US.UTF-8") << "A4" << "A4";
        QTest::newRow("British, Letter chosen") << QByteArray("en_GB.UTF-8") << "Letter" << "Letter";
    }

    void paperFollowsChoiceAndLocale()
    {
        QFETCH(QByteArray, lcAll);
        QFETCH(QString, chosen);
        QFETCH(QString, pageSize);
        const QByteArray was = qgetenv("LC_ALL");
        // LC_ALL overrides the other locale variables, so it alone decides the paper here; its old
        // value is put back before the file's page size is read.
        qputenv("LC_ALL", lcAll);
        ReportFixture f;
        ReportPrinting printing(*f.screen, f.prompts);
        printing.setChosenPaper(paperFromKey(chosen));
        const QString pdf = f.path(QStringLiteral("paper.pdf"));
        QVERIFY(printing.exportPdf(pdf).ok());
        QCOMPARE(printing.paper().key(), pageSize);
        // The printer's page layout follows the paper too, not only the value the class reports.
        QCOMPARE(printing.printer().pageLayout().pageSize().key(), pageSize);
        qputenv("LC_ALL", was);
        // The page size of the file in points: 595 x 842 for A4 and 612 x 792 for Letter.
        QCOMPARE(pdfPageSize(pdf), pageSize == QLatin1String("A4") ? QStringLiteral("595 x 842") : QStringLiteral("612 x 792"));
    }

    void paperChosenInSetupIsKept()
    {
        ReportFixture f;
        ReportPrinting printing(*f.screen, f.prompts);
        // The preview does nothing, so only the setup's effect on the paper is observed.
        printing.setPreview([](QPrinter &, const auto &) {});
        std::vector<std::optional<QPageSize>> kept;
        // Each call of the hook is recorded; an empty optional means no paper is chosen.
        printing.setPaperChosenHook([&](const std::optional<QPageSize> &paper) { kept.push_back(paper); });
        const QPageSize usual = printing.paper();
        // "other" is always a paper that differs from the usual one: Legal when the usual is A4,
        // else A3.
        const QPageSize other(usual.id() == QPageSize::A4 ? QPageSize::Legal : QPageSize::A3);

        // Accepted as it stood: nothing chosen. The dialog proposes an
        // untitled project's file in the documents folder.
        f.prompts.answerPrinter(true);
        printing.printSetupAndPreview();
        // Accepting the setup unchanged does not call the hook.
        QVERIFY(kept.empty());
        // The setup dialog's print file is Untitled.pdf in the documents folder, because the
        // project has no file.
        QCOMPARE(f.prompts.lastPrintFile(),
                 QDir::toNativeSeparators(QDir(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation))
                                              .filePath(QStringLiteral("Untitled.pdf"))));

        f.prompts.choosePrinterSettings([&](QPrinter &printer) { printer.setPageSize(other); });
        f.prompts.answerPrinter(true);
        printing.printSetupAndPreview();
        // Choosing another paper calls the hook once with that paper and makes it the paper in
        // use.
        QCOMPARE(kept.size(), std::size_t(1));
        QVERIFY(kept.back() && kept.back()->isEquivalentTo(other));
        QVERIFY(printing.paper().isEquivalentTo(other));

        // Back to the usual paper: the choice is given up.
        f.prompts.choosePrinterSettings([&](QPrinter &printer) { printer.setPageSize(usual); });
        f.prompts.answerPrinter(true);
        printing.printSetupAndPreview();
        // Returning to the usual paper calls the hook with no paper and clears the chosen paper.
        QCOMPARE(kept.size(), std::size_t(2));
        QVERIFY(!kept.back());
        QVERIFY(!printing.chosenPaper());
    }
};

QTEST_MAIN(TestReportPrinting)
#include "tst_reportprinting.moc"
