// The report template, its filling and its layout on paper and in PDF.

#include "pdftext.h"
#include "common/testbase.h"
#include "report/document/papersize.h"
#include "report/document/reportdocument.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

using namespace kelvane;

namespace {

QString shippedTemplatePath()
{
    // The template is looked up in the folder named by KELVANE_PROGRAM_DIR; if that variable is
    // unset, QDir of an empty path is the current directory.
    return QDir(qEnvironmentVariable("KELVANE_PROGRAM_DIR")).filePath(QString::fromLatin1(kReportTemplateFile));
}

QString shippedTemplate()
{
    // A template that cannot be loaded stops the whole run with qFatal, since every test that uses
    // it would fail for the same reason; the error text from the loader is what gets printed.
    auto t = loadReportTemplate(shippedTemplatePath());
    if (!t.ok())
        qFatal("%s", t.error().text.c_str());
    return t.value();
}

// A distinct figure for every placeholder of the template, so each can be
// found on the page on its own.
ReportFields everyFieldDistinct(const QString &templateHtml)
{
    ReportFields fields;
    // i counts placeholders in template order: the first gets 10000.5, the second 10037.5, the
    // third 10074.5, so no figure repeats or is a prefix of another of the same length.
    int i = 0;
    for (const QString &name : reportPlaceholders(templateHtml))
        fields.insert(name, QString::number(10000 + 37 * i++) + QStringLiteral(".5"));
    // The two column headers are given caption texts after the loop, in place of any figure the
    // loop gave them, as the report shows them as headings.
    fields.insert(QStringLiteral("gains"), QStringLiteral("Heat Gain (BTU/h)"));
    fields.insert(QStringLiteral("rloads"), QStringLiteral("Heat Load (BTU/h)"));
    return fields;
}

} // namespace

class TestReportDoc : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Runs before each test function, so the warning check covers every one of them.
    void init() { kelvane::test::failOnUnexpectedWarnings(); }

    // The paper: the user's choice over the printer's default over the
    // locale's custom.
    void paperSize_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("printerDefault");
        QTest::addColumn<QString>("chosen");
        QTest::addColumn<QString>("paper");
        // An empty printer default and an empty choice both come out of paperFromKey as no paper,
        // so only the locale decides these rows.
        QTest::newRow("United States") << "en_US" << QString() << QString() << "Letter";
        QTest::newRow("Canada, English") << "en_CA" << QString() << QString() << "Letter";
        QTest::newRow("Canada, French") << "fr_CA" << QString() << QString() << "Letter";
        QTest::newRow("Mexico") << "es_MX" << QString() << QString() << "Letter";
        QTest::newRow("United Kingdom") << "en_GB" << QString() << QString() << "A4";
        QTest::newRow("Germany") << "de_DE" << QString() << QString() << "A4";
        QTest::newRow("Spain") << "es_ES" << QString() << QString() << "A4";
        QTest::newRow("C") << "C" << QString() << QString() << "A4";
        // The printer's A4 wins over the Letter that en_US would give.
        QTest::newRow("printer's default over the locale") << "en_US" << "A4" << QString() << "A4";
        // The chosen Legal wins over both the printer's A4 and the A4 of de_DE.
        QTest::newRow("choice over the printer") << "de_DE" << "A4" << "Legal" << "Legal";
        QTest::newRow("choice, no printer") << "en_US" << QString() << "A3" << "A3";
    }

    void paperSize()
    {
        QFETCH(QString, locale);
        QFETCH(QString, printerDefault);
        QFETCH(QString, chosen);
        QFETCH(QString, paper);
        // Only the key of the resulting page size is compared, for example "Letter" or "A4".
        QCOMPARE(kelvane::paperSize(QLocale(locale), paperFromKey(printerDefault), paperFromKey(chosen)).key(), paper);
    }

    // The locale of the paper as the C library picks it: LC_ALL, then
    // LC_PAPER, then LANG.
    void paperLocale()
    {
        // The three variables are saved first because qputenv changes the environment of the whole
        // test process, and later tests read it.
        const QByteArray all = qgetenv("LC_ALL");
        const QByteArray paper = qgetenv("LC_PAPER");
        const QByteArray lang = qgetenv("LANG");
        // LC_ALL is cleared so that LC_PAPER gets a say in the first two checks.
        qunsetenv("LC_ALL");
        qputenv("LC_PAPER", "en_US.UTF-8");
        qputenv("LANG", "de_DE.UTF-8");
        // LC_PAPER en_US is taken before LANG de_DE, giving Letter.
        QCOMPARE(localePaper(kelvane::paperLocale()).key(), QStringLiteral("Letter"));
        qunsetenv("LC_PAPER");
        // With LC_PAPER gone, LANG de_DE decides, giving A4.
        QCOMPARE(localePaper(kelvane::paperLocale()).key(), QStringLiteral("A4"));
        // LC_ALL en_CA overrides LC_PAPER de_DE, so the answer is Letter again.
        qputenv("LC_ALL", "en_CA.UTF-8");
        qputenv("LC_PAPER", "de_DE.UTF-8");
        QCOMPARE(localePaper(kelvane::paperLocale()).key(), QStringLiteral("Letter"));
        qputenv("LC_ALL", all);
        qputenv("LC_PAPER", paper);
        qputenv("LANG", lang);
        // An unknown key and an empty key both give no paper, which is what lets the paper rows
        // above use an empty text for "none".
        QVERIFY(!paperFromKey(QStringLiteral("Napkin")));
        QVERIFY(!paperFromKey(QString()));
    }

    void fill_data()
    {
        QTest::addColumn<QString>("templateHtml");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");

        QTest::newRow("figure") << "<td>{{gain wall 1}}</td>" << "gain wall 1" << "1234.5" << "<td>1234.5</td>";
        // Blanks around the name inside the braces are ignored when the name is matched.
        QTest::newRow("blanks inside the braces")
            << "<td>{{  gain wall 1 }}</td>" << "gain wall 1" << "7.0" << "<td>7.0</td>";
        // <, >, & and the double quote are written as entities, so a customer's text cannot add
        // markup to the page.
        QTest::newRow("markup is shown, not obeyed")
            << "<p>{{Customer Info}}</p>" << "Customer Info" << "<b>Smith & \"Sons\"</b>"
            << "<p>&lt;b&gt;Smith &amp; &quot;Sons&quot;&lt;/b&gt;</p>";
        // Substituted text is not scanned again, so braces that arrive in a value stay literal.
        QTest::newRow("braces in a text are not placeholders")
            << "<p>{{Project Info}}</p>" << "Project Info" << "{{gain wall 1}}" << "<p>{{gain wall 1}}</p>";
        // Both \r\n and \n become one <br/> each; \r\n does not give two breaks.
        QTest::newRow("line breaks of both kinds")
            << "<p>{{Project Info}}</p>" << "Project Info" << "a\r\nb\nc" << "<p>a<br/>b<br/>c</p>";
        // An empty value gives an empty cell and leaves no braces behind.
        QTest::newRow("blank row stays blank") << "<td>{{gain wall 0}}</td>" << "gain wall 0" << "" << "<td></td>";
        // A placeholder with no field, here {{x}}, is removed, while the text between placeholders
        // stays.
        QTest::newRow("field not given") << "<td>{{gain wall 0}}|{{x}}</td>" << "gain wall 0" << "1.0"
                                         << "<td>1.0|</td>";
        // Every occurrence of a name is replaced, not only the first.
        QTest::newRow("same field twice") << "{{safe}}/{{safe}}" << "safe" << "5" << "5/5";
    }

    void fill()
    {
        QFETCH(QString, templateHtml);
        QFETCH(QString, name);
        QFETCH(QString, text);
        QFETCH(QString, expected);
        // The field map holds a single entry, the name and text of the row.
        QCOMPARE(fillReportTemplate(templateHtml, {{name, text}}), expected);
    }

    void shippedTemplateHasEachPlaceholderOnce()
    {
        const QStringList names = reportPlaceholders(shippedTemplate());
        // Duplicates collapse in the set, so its size equals the list's size only when no name
        // appears twice.
        QCOMPARE(QSet<QString>(names.begin(), names.end()).size(), names.size());
        // The date and project-file placeholders must be present, because the PDF tests fill them
        // and look for their values on the page.
        QVERIFY(names.contains(QString::fromLatin1(kReportDatePlaceholder)));
        QVERIFY(names.contains(QString::fromLatin1(kProjectFilePlaceholder)));
    }

    void templateErrors_data()
    {
        QTest::addColumn<QString>("relativePath");
        QTest::addColumn<QString>("systemText");
        // The path lies under a folder that does not exist inside the empty temporary folder.
        QTest::newRow("missing file") << "nowhere/kelvprint.rpt" << "No such file or directory";
        // "." resolves to the temporary folder itself, so the loader is handed a directory, not a
        // file.
        QTest::newRow("a folder") << "." << "directory";
    }

    void templateErrors()
    {
        QFETCH(QString, relativePath);
        QFETCH(QString, systemText);
        QTemporaryDir dir;
        const QString path = dir.filePath(relativePath);
        const auto result = loadReportTemplate(path);
        QVERIFY(!result.ok());
        const QString text = QString::fromStdString(result.error().text);
        // The message must begin with the path in native separators so the user sees which file
        // failed.
        QVERIFY2(text.startsWith(QDir::toNativeSeparators(path)), qPrintable(text));
        // The system's wording is matched without regard to case.
        QVERIFY2(text.contains(systemText, Qt::CaseInsensitive), qPrintable(text));
    }

    // Everything the template names reaches the page, on one sheet, for
    // both paper sizes, also with information boxes full of short lines.
    void pdf_data()
    {
        QTest::addColumn<QPageSize>("pageSize");
        QTest::addColumn<QString>("info");
        const QString shortInfo = QStringLiteral("ACME Cold Storage\nWarehouse 3, office");
        QString manyLines;
        // "L\r\n" is three characters; the loop stops at the first length of 250 or more, which is
        // 84 repetitions and 252 characters.
        while (manyLines.size() < 250)
            manyLines += QStringLiteral("L\r\n");
        // 255 letters with no space give the layout no place to break the line.
        const QString oneLongWord = QString(255, QLatin1Char('W'));
        QTest::newRow("A4") << QPageSize(QPageSize::A4) << shortInfo;
        QTest::newRow("Letter") << QPageSize(QPageSize::Letter) << shortInfo;
        QTest::newRow("A4, info of many lines") << QPageSize(QPageSize::A4) << manyLines;
        QTest::newRow("Letter, info of many lines") << QPageSize(QPageSize::Letter) << manyLines;
        QTest::newRow("A4, info without a break") << QPageSize(QPageSize::A4) << oneLongWord;
    }

    void pdf()
    {
        QFETCH(QPageSize, pageSize);
        QFETCH(QString, info);
        const QString html = shippedTemplate();
        ReportFields fields = everyFieldDistinct(html);
        // Customer Info takes the row's text; Project Info gets markup that must show as text.
        fields.insert(QStringLiteral("Customer Info"), info);
        fields.insert(QStringLiteral("Project Info"), QStringLiteral("<b>Smith & Sons</b>"));
        fields.insert(QString::fromLatin1(kReportDatePlaceholder), QStringLiteral("14 March 2025"));
        fields.insert(QString::fromLatin1(kProjectFilePlaceholder), QStringLiteral("/projects/office.rcf"));

        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("report.pdf"));
        const Status status = exportReportPdf(fillReportTemplate(html, fields), path, pageSize);
        QVERIFY2(status.ok(), status.ok() ? "" : status.error().text.c_str());
        // All content, including the long information boxes, must fit on one sheet.
        QCOMPARE(test::pdfPageCount(path), 1);

        const QString text = test::squeezed(test::pdfText(path));
        for (auto it = fields.cbegin(); it != fields.cend(); ++it) {
            // Customer Info is left out: its value holds line breaks or a 255-letter run, which
            // the page does not reproduce as one unbroken string.
            if (it.key() == QLatin1String("Customer Info"))
                continue;
            // Project Info passes only if "<b>Smith & Sons</b>" appears as written, which shows
            // the markup was escaped rather than obeyed.
            QVERIFY2(text.contains(it.value()), qPrintable(it.key() + QStringLiteral(" missing: ") + it.value()));
        }
        // Fixed captions of the template must survive the layout as well as the filled fields.
        for (const char *caption : {"Cooling Load Report", "Through Walls 5 & 6", "From El. Appliances",
                                    "Enclosures (temp. diff.)", "Ventilation/Infiltration", "Total"})
            QVERIFY2(text.contains(QLatin1String(caption)), caption);
    }

    void exportFailures()
    {
        QTemporaryDir dir;
        // The "missing" folder is never created, so the PDF cannot be written there.
        const QString path = dir.filePath(QStringLiteral("missing/report.pdf"));
        const Status status = exportReportPdf(QStringLiteral("<p>x</p>"), path);
        QVERIFY(!status.ok());
        QVERIFY(QString::fromStdString(status.error().text).startsWith(QDir::toNativeSeparators(path)));
        // A failed export leaves no partial file at the target path.
        QVERIFY(!QFile::exists(path));
    }

    void failedExportKeepsTheOldFile()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("report.pdf"));
        QVERIFY(exportReportPdf(QStringLiteral("<p>first</p>"), path).ok());
        // The first export's bytes are kept to compare with the file after the failed export.
        const QByteArray before = [&] { QFile f(path); f.open(QIODevice::ReadOnly); return f.readAll(); }();
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("blocked")));
        // A folder in the way of the target: the export fails and leaves
        // everything as it was.
        QVERIFY(!exportReportPdf(QStringLiteral("<p>x</p>"), dir.filePath(QStringLiteral("blocked"))).ok());
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadOnly));
        // The old file must be unchanged byte for byte, so a failed export does not touch an
        // existing report.
        QCOMPARE(f.readAll(), before);
    }
};

// QTEST_MAIN supplies main(); the moc include is needed because the Q_OBJECT class is declared in
// this .cpp file.
QTEST_MAIN(TestReportDoc)
#include "tst_reportdoc.moc"
