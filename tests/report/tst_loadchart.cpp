// The breakdown chart: the bars it takes from a calculation, and that it
// paints on screen images and PDF pages within its area, without warnings.

#include "common/testbase.h"
#include "report/document/loadchart.h"
#include "pdftext.h"

#include <QImage>
#include <QPainter>
#include <QPdfWriter>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

using namespace kelvane;

namespace {

// A summary as Recalculate would write it: a rectangular room (walls 5
// and 6 blank), detailed internal gains (the lump blank), two apertures
// without product, a wall that loses heat to a cooler neighbour.
LoadSummary summary(const char *separator = ".")
{
    const auto t = [separator](const char *text) {
        std::string s(text);
        if (const auto dot = s.find('.'); dot != std::string::npos)
            s.replace(dot, 1, separator);
        return s;
    };
    LoadSummary s;
    s.walls = {{{"", ""}, {t("120.5"), t("4.8")}, {t("80.0"), t("3.2")}, {t("-15.0"), t("-0.6")}, {t("60.0"), t("2.4")},
                {t("200.0"), t("8.0")}, {t("0.0"), t("0.0")}}};
    for (std::size_t a = 1; a <= 8; ++a)
        s.apertures[a] = {t("0.0"), t("0.0")};
    s.apertures[1] = {t("650.2"), t("26.0")};
    s.apertures[2] = {t("300.0"), t("12.0")};
    s.ventilation = {t("400.0"), t("16.0")};
    s.maintenance = {{{"", ""}, {t("100.0"), t("4.0")}, {t("450.0"), t("18.0")}, {t("150.0"), t("6.0")},
                      {t("4.3"), t("0.2")}}};
    s.totalGain = {t("2500.0"), "100"};
    s.env = {t("300.0"), t("10.9")};
    s.sol = {t("145.5"), t("5.3")};
    s.prod = {t("250.0"), t("9.1")};
    s.resp = {t("700.2"), t("25.5")};
    s.amb = {t("500.0"), t("18.2")};
    s.sup = {t("604.3"), t("22.0")};
    s.safe = {t("250.0"), t("9.1")};
    s.totalLoad = {t("2750.0"), "100"};
    return s;
}

QStringList L(std::initializer_list<const char *> items)
{
    QStringList list;
    for (const char *item : items)
        list << QLatin1String(item);
    return list;
}

QStringList captions(const LoadChart &chart)
{
    QStringList list;
    for (const ChartBar &bar : chart.bars)
        list << bar.caption;
    return list;
}

} // namespace

class TestLoadChart : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init() { kelvane::test::failOnUnexpectedWarnings(); }

    // The load chart is the load table without its total: every row, in
    // order, zero or not, each with its figure, share and fill.
    void loadRowsFromTheSummary()
    {
        const LoadChart chart = loadChart(summary(), UnitSystem::International, ChartRows::Load);
        QCOMPARE(chart.title, QStringLiteral("Heat Load (Watts)"));
        QCOMPARE(captions(chart),
                 L({"Enclosures (temp. diff.)", "Enclosures (solar rad.)", "Fenestration (temp. diff.)",
                              "Fenestration (solar rad.)", "Ventilation/Infiltration", "Maintenance/Internal", "Safety"}));
        const ChartBar &solar = chart.bars[3];
        QCOMPARE(solar.figure, QStringLiteral("700.2"));
        QCOMPARE(solar.share, QStringLiteral("25.5"));
        QCOMPARE(solar.value, 700.2);
        QCOMPARE(int(solar.source), int(ChartSource::FenestrationSolar));
        QCOMPARE(int(chart.bars[6].source), int(ChartSource::Safety));
        QCOMPARE(chart.totalFigure, QStringLiteral("2750.0"));
        QCOMPARE(chart.totalShare, QStringLiteral("100"));

        LoadSummary zero = summary();
        zero.sol = {"0.0", "0.0"};
        QCOMPARE(loadChart(zero, UnitSystem::International, ChartRows::Load).bars.size(), std::size_t(7));
    }

    // The gains chart keeps the rows that show a figure other than zero:
    // no blank walls 5 and 6, no lump, no aperture without product, no
    // ceiling at 0.0; a negative wall stays.
    void gainsRowsThatShowAFigure()
    {
        const LoadChart chart = loadChart(summary(), UnitSystem::American, ChartRows::Gains);
        QCOMPARE(chart.title, QStringLiteral("Heat Gain (BTU/h)"));
        QCOMPARE(captions(chart),
                 L({"Through Wall 1", "Through Wall 2", "Through Wall 3", "Through Wall 4", "Through Ceiling",
                              "Through Aperture 1", "Through Aperture 2", "From Ventilation", "From Infiltration",
                              "From People", "From El. Appliances", "From Misc. Sources"}));
        QCOMPARE(chart.bars[2].value, -15.0);
        QCOMPARE(int(chart.bars[5].source), int(ChartSource::FenestrationTemp));
        QCOMPARE(int(chart.bars[8].source), int(ChartSource::Air));
        QCOMPARE(int(chart.bars[9].source), int(ChartSource::Internal));
        QCOMPARE(chart.totalFigure, QStringLiteral("2500.0"));
    }

    // Figures written with a decimal comma read back as the same numbers.
    void decimalCommaReadsBack()
    {
        const LoadChart chart = loadChart(summary(","), UnitSystem::International, ChartRows::Load, ",");
        QCOMPARE(chart.bars[3].figure, QStringLiteral("700,2"));
        QCOMPARE(chart.bars[3].value, 700.2);
        QCOMPARE(chart.bars[1].value, 145.5);
    }

    // Solid fills differ in grey level, the light ones by their lines, so
    // no two sources look alike on a monochrome page.
    void fillsPartInBlackAndWhite()
    {
        QSet<QString> looks;
        for (int s = 0; s <= int(ChartSource::Safety); ++s) {
            const ChartFill fill = chartFill(ChartSource(s));
            const int grey = qGray(fill.base.rgb()) / 40;  // coarse grey steps
            looks.insert(QStringLiteral("%1/%2").arg(grey).arg(int(fill.hatch)));
        }
        QCOMPARE(looks.size(), int(ChartSource::Safety) + 1);
    }

    // Painting keeps inside its area on an image, for every chart and area
    // size, the degenerate ones included.
    void paintsWithinItsArea_data()
    {
        QTest::addColumn<int>("rows");
        QTest::addColumn<QRectF>("area");
        QTest::newRow("load, roomy") << int(ChartRows::Load) << QRectF(40, 30, 500, 260);
        QTest::newRow("gains, roomy") << int(ChartRows::Gains) << QRectF(40, 30, 500, 400);
        QTest::newRow("gains, cramped") << int(ChartRows::Gains) << QRectF(40, 30, 160, 60);
        QTest::newRow("empty area") << int(ChartRows::Load) << QRectF(40, 30, 0, 0);
    }

    void paintsWithinItsArea()
    {
        QFETCH(int, rows);
        QFETCH(QRectF, area);
        QImage image(600, 480, QImage::Format_ARGB32);
        image.fill(Qt::white);
        {
            QPainter painter(&image);
            paintLoadChart(painter, area, loadChart(summary(), UnitSystem::International, ChartRows(rows)));
        }
        bool inside = false, outside = false;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                if (image.pixel(x, y) == qRgb(255, 255, 255))
                    continue;
                (area.adjusted(-1, -1, 1, 1).contains(QPointF(x, y)) ? inside : outside) = true;
            }
        }
        QVERIFY(!outside);
        QCOMPARE(inside, !area.isEmpty());
    }

    // In the panel of a window at its default size the chart is about 300
    // pixels wide: every caption is there whole, on one line or two.
    void captionsFitOrWrap()
    {
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("narrow.pdf"));
        const LoadChart chart = loadChart(summary(), UnitSystem::International, ChartRows::Load);
        {
            QPdfWriter pdf(file);
            pdf.setResolution(96);
            QPainter painter(&pdf);
            QFont font = painter.font();
            font.setPixelSize(12);
            painter.setFont(font);
            paintLoadChart(painter, QRectF(0, 0, 300, 140), chart);
        }
        // Ligatures ("ﬀ") as the words they stand for.
        const QString text = kelvane::test::pdfText(file).normalized(QString::NormalizationForm_KC);
        QVERIFY2(!text.contains(QChar(0x2026)), qPrintable(text));
        const QString words = kelvane::test::squeezed(text);
        for (const ChartBar &bar : chart.bars)
            QVERIFY2(words.contains(bar.caption), qPrintable(bar.caption + QStringLiteral(" in: ") + words));
    }

    // A printed page paints the same way, at the printer's resolution.
    void paintsOnAPdfPage()
    {
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("chart.pdf"));
        {
            QPdfWriter pdf(file);
            pdf.setResolution(1200);
            QPainter painter(&pdf);
            const QRectF area(0, 0, pdf.width(), pdf.height() / 3.0);
            paintLoadChart(painter, area, loadChart(summary(), UnitSystem::American, ChartRows::Load));
            paintLoadChart(painter, area.translated(0, area.height()), LoadChart{});
        }
        QVERIFY(QFileInfo(file).size() > 1000);
    }
};

QTEST_MAIN(TestLoadChart)
#include "tst_loadchart.moc"
