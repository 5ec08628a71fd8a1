// The calculation sheet: it follows the report's first page, which stays
// exactly as it was, and carries the sizing, the design data and every
// row's working in the report's unit system.

#include "common/testbase.h"
#include "engine/split.h"
#include "engine/workedtext.h"
#include "report/document/calculationsheet.h"
#include "report/document/jobdocument.h"
#include "report/document/reportdocument.h"
#include "busyproject.h"
#include "pdftext.h"

#include <QFile>
#include <QGuiApplication>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

using namespace kelvane;

Q_DECLARE_METATYPE(kelvane::UnitSystem)

class TestCalcSheet : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init() { kelvane::test::failOnUnexpectedWarnings(); }

    void sheetFollowsTheUnchangedFirstPage_data();
    void sheetFollowsTheUnchangedFirstPage();
    void eachLineOnceAtPageBreaks_data() { sheetFollowsTheUnchangedFirstPage_data(); }
    void eachLineOnceAtPageBreaks();
    void tableRowsStayWhole();
    void sheetTextWorksEveryRow();
    void sheetSplitsEveryRow();
    void noSheetNoPages();
    void driversPageFollowsTheSheet();
};

namespace {

QString shippedTemplate()
{
    const auto html = loadReportTemplate(qEnvironmentVariable("KELVANE_SOURCE_DIR") + QStringLiteral("/data/kelvprint.rpt"));
    return html.ok() ? html.value() : QString();
}

struct Busy {
    ProjectRecord record;
    ReferenceCaches caches;
    LoadDetails details;
    LoadSummary summary;
    QString firstPage;
};

Busy busy(UnitSystem units)
{
    const auto b = test::busyProject();
    Busy out{b.record, b.caches, {}, {}, {}};
    out.record.CityName.assign("Lisboa");
    out.summary = Recalculate(out.record, out.caches, units, ".", &out.details);
    ReportFields fields;
    for (const TotalsField &f : totalsFields(out.summary, units, "Acme Ltd.", "Second floor"))
        fields.insert(QString::fromUtf8(f.name.data(), f.name.size()), QString::fromStdString(f.text));
    fields.insert(QString::fromLatin1(kReportDatePlaceholder), QStringLiteral("14 March 2025"));
    fields.insert(QString::fromLatin1(kProjectFilePlaceholder), QStringLiteral("/projects/busy.rcf"));
    out.firstPage = fillReportTemplate(shippedTemplate(), fields);
    return out;
}

// Keeps a copy for looking at when KELVANE_SHEET_OUT names a folder.
void keep(const QString &pdf, const QString &name)
{
    const QString out = qEnvironmentVariable("KELVANE_SHEET_OUT");
    if (!out.isEmpty()) {
        QFile::remove(out + QLatin1Char('/') + name);
        QFile::copy(pdf, out + QLatin1Char('/') + name);
    }
}

QString withoutPageNumber(QString page)
{
    static const QRegularExpression foot(QStringLiteral(R"(\s*Page \d+ of \d+\s*$)"));
    return page.remove(foot);
}

// Every word of the PDF's text layer lies inside its page's printable
// area: nothing drawn there for the clip to hide.
bool wordsInsideTheirPages(const QString &path, QList<double> *heights)
{
    const QList<test::PdfWord> words = test::pdfWords(path, heights);
    constexpr double margin = ReportDocument::kMinimumMarginMm * 72.0 / 25.4;
    constexpr double slack = 1.0;  // points: a glyph's box reaches a little past its line
    for (const test::PdfWord &word : words) {
        const double height = heights->at(word.page - 1);
        if (word.top < margin - slack || word.bottom > height - margin + slack) {
            qInfo("page %d: \"%s\" at %g..%g pt of %g", word.page, qPrintable(word.text), word.top, word.bottom,
                     height);
            return false;
        }
    }
    return !words.isEmpty();
}

} // namespace

void TestCalcSheet::sheetFollowsTheUnchangedFirstPage_data()
{
    QTest::addColumn<UnitSystem>("units");
    QTest::addColumn<QPageSize>("pageSize");
    QTest::addColumn<QString>("unit");
    QTest::newRow("International, A4") << UnitSystem::International << QPageSize(QPageSize::A4) << QStringLiteral("W");
    QTest::newRow("International, Letter") << UnitSystem::International << QPageSize(QPageSize::Letter)
                                           << QStringLiteral("W");
    QTest::newRow("American, A4") << UnitSystem::American << QPageSize(QPageSize::A4) << QStringLiteral("BTU/h");
    QTest::newRow("American, Letter") << UnitSystem::American << QPageSize(QPageSize::Letter)
                                      << QStringLiteral("BTU/h");
}

void TestCalcSheet::sheetFollowsTheUnchangedFirstPage()
{
    QFETCH(UnitSystem, units);
    QFETCH(QPageSize, pageSize);
    QFETCH(QString, unit);
    const Busy b = busy(units);
    QTemporaryDir dir;
    const QString plain = dir.filePath(QStringLiteral("plain.pdf"));
    const QString withSheet = dir.filePath(QStringLiteral("sheet.pdf"));
    QVERIFY(exportReportPdf(b.firstPage, plain, pageSize).ok());
    const CalculationSheet sheet =
        calculationSheet(b.details, b.summary, units, QStringLiteral("."), RoomType::Office, QStringLiteral("/projects/busy.rcf"));
    QVERIFY(exportReportPdf(QList<ReportContent>{{b.firstPage, sheet}}, withSheet, pageSize).ok());
    keep(withSheet, QString::fromLatin1(QTest::currentDataTag()).replace(QLatin1String(", "), QLatin1String("-"))
                        + QStringLiteral(".pdf"));

    QCOMPARE(test::pdfPageCount(plain), 1);
    const int pages = test::pdfPageCount(withSheet);
    QVERIFY2(pages >= 3, qPrintable(QString::number(pages)));  // the busy room fills more than one sheet page
    const QStringList texts = test::pdfText(withSheet).split(QLatin1Char('\f'));
    QCOMPARE(texts.first(), test::pdfText(plain).split(QLatin1Char('\f')).first());

    // Each sheet page ends on its number; the first page has none.
    for (int page = 2; page <= pages; ++page)
        QVERIFY2(texts.at(page - 1).trimmed().endsWith(QStringLiteral("Page %1 of %2").arg(page).arg(pages)),
                 qPrintable(texts.at(page - 1).right(80)));
    const QString sheetText = test::squeezed(texts.mid(1).join(QLatin1Char(' ')));
    for (const char *heading : {"Calculation Sheet", "Equipment Size", "Design Data", "Worked Calculation",
                                "Through Walls 5 & 6", "From Infiltration", "Total Load"})
        QVERIFY2(sheetText.contains(QLatin1String(heading)), heading);
    // Every row's working ends on its figure as the first page prints it.
    for (const char *figure : {"totalLoad", "totalGain"}) {
        const std::string &text = std::string_view(figure) == "totalLoad" ? b.summary.totalLoad.figure
                                                                           : b.summary.totalGain.figure;
        QVERIFY2(sheetText.contains(QString::fromStdString(text) + QLatin1Char(' ') + unit), figure);
    }
    QVERIFY(sheetText.contains(QStringLiteral("Next nominal room unit")));
}

// A line belongs to one page: nothing of the next page's first line is
// drawn, clipped away but still in the text layer, below the last line of
// the page before (a reader searching the PDF found every such line twice).
void TestCalcSheet::eachLineOnceAtPageBreaks()
{
    QFETCH(UnitSystem, units);
    QFETCH(QPageSize, pageSize);
    const Busy b = busy(units);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("sheet.pdf"));
    const CalculationSheet sheet =
        calculationSheet(b.details, b.summary, units, QStringLiteral("."), RoomType::Office, QStringLiteral("/projects/busy.rcf"));
    QVERIFY(exportReportPdf(QList<ReportContent>{{b.firstPage, sheet}}, path, pageSize).ok());

    QList<double> heights;
    QVERIFY(wordsInsideTheirPages(path, &heights));
    QVERIFY(heights.size() >= 3);
    const QStringList pages = test::pdfText(path).split(QLatin1Char('\f'));
    auto lines = [](const QString &page) {
        QStringList out;
        for (const QString &line : page.split(QLatin1Char('\n')))
            if (!line.trimmed().isEmpty())
                out << line.simplified();
        return out;
    };
    for (int page = 1; page + 1 < heights.size(); ++page) {
        const QStringList before = lines(pages.at(page));
        const QStringList after = lines(pages.at(page + 1));
        if (!before.isEmpty() && !after.isEmpty())
            QVERIFY2(before.last() != after.first(), qPrintable(after.first()));
    }
}

// A job's summary of many rooms with long names: a row whose cells wrap
// moves to the next page whole, so each room is named once, and the
// summary's pages are numbered.
void TestCalcSheet::tableRowsStayWhole()
{
    JobSummary summary;
    summary.title = QStringLiteral("Harbour Hotel");
    summary.header = jobTableHeader(UnitSystem::International);
    for (int i = 1; i <= 90; ++i) {
        JobTableRow row = summary.header;
        row.cells.fill("12.5");
        row.cells.front() = "Guest room " + std::to_string(i) + " with a rather long name that wraps in its column";
        row.cells.back() = i % 7 == 0 ? "names missing, counted without them" : "";
        summary.rows.push_back(row);
    }
    summary.blockRow = summary.header;
    summary.blockLines = {"Block total: 1.0 W"};
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("summary.pdf"));
    QVERIFY(exportDocumentPdf(jobSummaryHtml(summary), {}, path).ok());

    QList<double> heights;
    QVERIFY(wordsInsideTheirPages(path, &heights));
    const int pages = static_cast<int>(heights.size());
    QVERIFY(pages >= 3);
    const QString text = test::squeezed(test::pdfText(path));
    for (int i = 1; i <= 90; ++i)
        QCOMPARE(text.count(QStringLiteral("Guest room %1 ").arg(i)), 1);
    QCOMPARE(text.count(QStringLiteral("sum of room peaks; the plant peak may be lower")), 1);
    for (int page = 1; page <= pages; ++page)
        QVERIFY(text.contains(QStringLiteral("Page %1 of %2").arg(page).arg(pages)));
}

void TestCalcSheet::sheetSplitsEveryRow()
{
    for (const UnitSystem units : {UnitSystem::International, UnitSystem::American}) {
        const Busy b = busy(units);
        const ReportDocument document(
            b.firstPage, calculationSheet(b.record, b.caches, units, QStringLiteral("."), RoomType::Unspecified,
                                          QStringLiteral("/projects/busy.rcf"), 14.0));
        const QString text = document.sheetPlainText();
        const LoadSplit split = loadSplit(b.details, 14.0);
        QVERIFY(text.contains(QStringLiteral("Sensible and Latent Load")));
        for (const auto &lines : {roomSplitLines(split, units), occupantHeatLines(units), splitSizingLines(split, units)})
            for (const std::string &line : lines)
                QVERIFY2(text.contains(QString::fromStdString(line)), line.c_str());
        QVERIFY(text.contains(QString::fromStdString(std::string(kOccupantHeatSource))));
        int rows = 0;
        for (const WorkedBlock &block : workedRows(b.details, b.summary, units)) {
            const auto lines = splitRowLines(b.details, split, b.summary, block.table, block.row, units);
            QVERIFY(!lines.empty());
            for (const std::string &line : lines)
                QVERIFY2(text.contains(QString::fromStdString(line)), line.c_str());
            ++rows;
        }
        QVERIFY(rows > 20);
    }
}

void TestCalcSheet::sheetTextWorksEveryRow()
{
    for (const UnitSystem units : {UnitSystem::International, UnitSystem::American}) {
        const Busy b = busy(units);
        const ReportDocument document(
            b.firstPage, calculationSheet(b.record, b.caches, units, QStringLiteral("."), RoomType::Unspecified,
                                          QStringLiteral("/projects/busy.rcf")));
        QVERIFY(document.hasSheet());
        const QString text = document.sheetPlainText();
        for (const std::string &line : designLines(b.details, units))
            QVERIFY2(text.contains(QString::fromStdString(line)), line.c_str());
        int blocks = 0;
        for (const WorkedBlock &block : workedRows(b.details, b.summary, units)) {
            for (const std::string &line : block.lines)
                QVERIFY2(text.contains(QString::fromStdString(line)), line.c_str());
            ++blocks;
        }
        QCOMPARE(blocks, 7 + 8 + 1 + 4 + 1 + 8);  // enclosures, apertures, ventilation, detailed rows, totals, load rows
        // The first page is the template's alone.
        QVERIFY(!document.plainText().contains(QStringLiteral("Calculation Sheet")));
    }
}

void TestCalcSheet::noSheetNoPages()
{
    const ReportDocument document(QStringLiteral("<p>x</p>"));
    QVERIFY(!document.hasSheet());
    QVERIFY(document.sheetPlainText().isEmpty());
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("r.pdf"));
    QVERIFY(exportReportPdf(QList<ReportContent>{{QStringLiteral("<p>a</p>"), {}}, {QStringLiteral("<p>b</p>"), {}}},
                            path)
                .ok());
    QCOMPARE(test::pdfPageCount(path), 2);
}

// What drives the load is a page of its own after the sheet; the sheet's
// pages before it stay as they were.
void TestCalcSheet::driversPageFollowsTheSheet()
{
    const UnitSystem units = UnitSystem::American;
    const Busy b = busy(units);
    ProductCandidates products;
    products.fenestrations = {{"Solar control", 2.7, 0.3}};
    const DriversAnalysis drivers = analyseDrivers(b.record, b.caches, units, products);
    const QString file = QStringLiteral("/projects/busy.rcf");
    const CalculationSheet plain = calculationSheet(b.details, b.summary, units, QStringLiteral("."), RoomType::Office, file);
    const CalculationSheet withPage =
        calculationSheet(b.details, b.summary, units, QStringLiteral("."), RoomType::Office, file,
                         kDefaultSupplyTemperature, &drivers);

    QTemporaryDir dir;
    const QString before = dir.filePath(QStringLiteral("before.pdf"));
    const QString after = dir.filePath(QStringLiteral("after.pdf"));
    QVERIFY(exportReportPdf(QList<ReportContent>{{b.firstPage, plain}}, before).ok());
    QVERIFY(exportReportPdf(QList<ReportContent>{{b.firstPage, withPage}}, after).ok());
    keep(after, QStringLiteral("drivers.pdf"));
    const int pages = test::pdfPageCount(before);
    QVERIFY(test::pdfPageCount(after) > pages);
    const QStringList was = test::pdfText(before).split(QLatin1Char('\f'));
    const QStringList is = test::pdfText(after).split(QLatin1Char('\f'));
    // Only the page count at each foot has grown.
    for (int page = 0; page < pages; ++page)
        QCOMPARE(withoutPageNumber(is.at(page)), withoutPageNumber(was.at(page)));

    const QString last = test::squeezed(is.mid(pages).join(QLatin1Char(' ')));
    QVERIFY(last.startsWith(QStringLiteral("What Drives the Load")));
    // The largest effect first, with both changes and their sensible parts
    // as the report shows figures.
    const SensitivityEntry &top = drivers.sensitivity.front();
    // (Cells may wrap onto several lines, so the row is found by its label
    // and its figures, which never wrap.)
    const qsizetype row = last.indexOf(QString::fromStdString(top.label));
    QVERIFY2(row > 0, qPrintable(last));
    QVERIFY(last.indexOf(QString::fromStdString(top.stepText), row) > row);
    for (const auto &step : {top.down, top.up}) {
        if (step)
            QVERIFY(last.contains(QString::fromStdString(signedFigure(step->change, units) + " "
                                                         + signedFigure(step->sensibleChange, units))));
    }
    QVERIFY(last.contains(QStringLiteral("Change Sensible Up to Change Sensible")));
    QVERIFY(last.contains(QStringLiteral("Sensible saving (BTU/h)")));
    QVERIFY(last.contains(QStringLiteral("Aperture 1: Solar control (SHGC 0.300)")));
}

QTEST_MAIN(TestCalcSheet)
#include "tst_calcsheet.moc"
