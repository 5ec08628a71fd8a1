// kelvane-calc --pdf on a job: the job's summary on numbered pages of its
// own, then each counted room's pages exactly as the room prints alone.

#include "calcfixture.h"
#include "common/testbase.h"
#include "pdftext.h"

#include <QRegularExpression>
#include <QtTest>

using namespace kelvane;
using namespace Qt::StringLiterals;

namespace {

// An office twice, an L-shaped room three times and a room whose file is gone.
QString writeJob(test::CalcFixture &f)
{
    QDir().mkpath(f.path(u"job/rooms"_s));
    f.project(u"job/rooms/office.rcf"_s, test::officeProject());
    f.project(u"job/rooms/corner.rcf"_s, test::lShapedProject());
    QFile job(f.path(u"job/hotel.rcj"_s));
    if (!job.open(QIODevice::WriteOnly))
        qFatal("cannot write the job");
    job.write(R"({"format": "kelvane-job", "version": "1.0", "title": "Harbour Hotel", "customer": "Acme Ltd.",
                  "diversity": 80, "rooms": [
                    {"file": "rooms/office.rcf", "name": "Office", "count": 2, "room type": "office"},
                    {"file": "rooms/corner.rcf", "name": "Corner suite", "count": 3},
                    {"file": "rooms/gone.rcf", "name": "Gone"}]})");
    return job.fileName();
}

QString withoutPageNumber(QString page)
{
    static const QRegularExpression foot(u"\\s*Page \\d+ of \\d+\\s*$"_s);
    return page.remove(foot);
}

} // namespace

class TestCalcJobPdf : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init() { kelvane::test::failOnUnexpectedWarnings(); }
    void jobDocument_data();
    void jobDocument();
};

void TestCalcJobPdf::jobDocument_data()
{
    QTest::addColumn<bool>("sheet");
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("pageSize");
    QTest::newRow("pages, C locale") << false << u"C.UTF-8"_s << u"595 x 842"_s;
    QTest::newRow("pages and sheets, American locale") << true << u"en_US.UTF-8"_s << u"612 x 792"_s;
}

void TestCalcJobPdf::jobDocument()
{
    QFETCH(bool, sheet);
    QFETCH(QString, locale);
    QFETCH(QString, pageSize);
    test::CalcFixture f;
    const QString job = writeJob(f);
    const QString pdf = f.path(u"hotel.pdf"_s);
    QStringList args{u"--db"_s, f.database(), u"--pdf"_s, pdf};
    if (sheet)
        args << u"--sheet"_s;
    const auto r = f.run(args + QStringList{job}, locale);
    QCOMPARE(r.exitCode, 1);  // the room that is gone
    QVERIFY2(r.err.contains(u"gone.rcf"_s), qPrintable(r.err));
    QCOMPARE(test::pdfPageSize(pdf), pageSize);

    // Each room as it prints alone, in the same locale.
    QStringList alone;
    for (const char *room : {"office", "corner"}) {
        const QString file = f.path(u"job/rooms/"_s + QLatin1String(room) + u".rcf"_s);
        const QString out = f.path(QLatin1String(room) + u".pdf"_s);
        QStringList roomArgs{u"--db"_s, f.database(), u"--pdf"_s, out};
        if (sheet)
            roomArgs << u"--sheet"_s;
        if (QLatin1String(room) == QLatin1String("office"))
            roomArgs << u"--room-type"_s << u"office"_s;
        QCOMPARE(f.run(roomArgs + QStringList{file}, locale).exitCode, 0);
        alone << test::pdfText(out).split(u'\f').mid(0, test::pdfPageCount(out));
    }

    const int pages = test::pdfPageCount(pdf);
    const QStringList texts = test::pdfText(pdf).split(u'\f').mid(0, pages);
    const int summaryPages = pages - static_cast<int>(alone.size());
    QVERIFY2(summaryPages >= 1, qPrintable(QString::number(pages)));
    const QString summary = test::squeezed(texts.mid(0, summaryPages).join(u' '));
    for (const QString &expected : {u"Job Summary"_s, u"Harbour Hotel"_s, u"Customer: Acme Ltd."_s,
                                    u"sum of room peaks; the plant peak may be lower"_s, u"Diversity factor: 80 %"_s,
                                    u"Block load:"_s, u"Next nominal room unit"_s})
        QVERIFY2(summary.contains(expected), qPrintable(expected + u" in: "_s + summary));
    QVERIFY(summary.contains(QRegularExpression(u"Office 2 [\\d.]+ [\\d.]+"_s)));
    QVERIFY(summary.contains(QRegularExpression(u"Corner suite 3 [\\d.]+ [\\d.]+"_s)));
    QVERIFY(summary.contains(QRegularExpression(u"Gone 1 not counted missing"_s)));
    QVERIFY(summary.contains(QRegularExpression(u"Block total 5 [\\d.]+ [\\d.]+"_s)));

    // Every page but a room's first numbered against the whole document;
    // the rooms' pages as alone, but for those numbers.
    for (int page = 0; page < pages; ++page) {
        if (page >= summaryPages) {
            const QString &was = alone.at(page - summaryPages);
            if (withoutPageNumber(was) == was) {
                // A room's first page: no number, as alone. (Compared word by
                // word: pdftotext's column spacing varies between files.)
                QCOMPARE(test::squeezed(texts.at(page)), test::squeezed(was));
                continue;
            }
            QCOMPARE(test::squeezed(withoutPageNumber(texts.at(page))), test::squeezed(withoutPageNumber(was)));
        }
        QVERIFY2(texts.at(page).trimmed().endsWith(u"Page %1 of %2"_s.arg(page + 1).arg(pages)),
                 qPrintable(texts.at(page).right(60)));
    }
}

QTEST_MAIN(TestCalcJobPdf)
#include "tst_calcjobpdf.moc"
