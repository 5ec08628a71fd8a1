// kelvane-calc on a job file and on a folder: every room reported, the
// room table and the block total against sums worked out here, rooms that
// cannot be used named and left out, CSV columns by their captions.

#include "calcfixture.h"
#include "common/testbase.h"

#include <QRegularExpression>
#include <QtTest>

using namespace kelvane;
using namespace Qt::StringLiterals;

namespace {

// Parses a figure such as "1234.5" and rounds it to whole tenths (12345), so that sums of figures
// can be compared exactly as integers rather than as doubles; a string that does not parse gives
// 0.
qint64 tenths(const QString &figure) { return qRound64(figure.toDouble() * 10); }
// Turns tenths back into text with exactly one decimal digit, in the form the tool prints: 12345
// gives "1234.5" and 50 gives "5.0".
QString figureText(qint64 tenths) { return QStringLiteral("%1.%2").arg(tenths / 10).arg(tenths % 10); }

// A job of an office twice, an L-shaped room three times (its supply air
// at 11 °C), a room whose file is gone and one the screens cannot show;
// 80 % diversity.
QString writeJob(test::CalcFixture &f)
{
    // The rooms folder is created, but gone.rcf is never written, so that job entry points at a
    // file that does not exist.
    QDir().mkpath(f.path(u"job/rooms"_s));
    f.project(u"job/rooms/office.rcf"_s, test::officeProject());
    f.project(u"job/rooms/corner.rcf"_s, test::lShapedProject());
    f.project(u"job/rooms/odd.rcf"_s, test::outOfRangeProject());
    // The rooms' files are named relative to the folder of the job file, so the job has to sit in
    // job/ beside rooms/.
    QFile job(f.path(u"job/hotel.rcj"_s));
    if (!job.open(QIODevice::WriteOnly))
        qFatal("cannot write the job");
    // Gone and Odd give no count, and the tests expect each to be listed with a count of 1 but not
    // counted, so the block holds 2 + 3 = 5 rooms and leaves 2 out.
    job.write(R"({"format": "kelvane-job", "version": "1.0", "title": "Hotel", "customer": "Acme Ltd.",
                  "diversity": 80, "rooms": [
                    {"file": "rooms/office.rcf", "name": "Office", "count": 2, "room type": "office"},
                    {"file": "rooms/corner.rcf", "name": "Corner suite", "count": 3, "supply air temperature": 11},
                    {"file": "rooms/gone.rcf", "name": "Gone"},
                    {"file": "rooms/odd.rcf", "name": "Odd"}]})");
    // The path returned is the job file the tool is run on.
    return job.fileName();
}

} // namespace

class TestCalcJob : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Runs before each test function, so any warning a test does not expect makes that test fail.
    void init() { kelvane::test::failOnUnexpectedWarnings(); }
    void jobJson();
    void jobTextAndCsv();
    void jobRefused_data();
    void jobRefused();
    void folderSortedByName();
    void csvCaptions();
};

void TestCalcJob::jobJson()
{
    test::CalcFixture f;
    const QString job = writeJob(f);
    // The job file is the only input, and the output is JSON.
    const auto r = f.run({u"--db"_s, f.database(), u"--format"_s, u"json"_s, job});
    // The two rooms that cannot be used make the run a partial one.
    QCOMPARE(r.exitCode, 1);
    // Each failure is named on stderr; the odd room's file name is followed by ": " and the reason
    // it cannot be shown.
    QVERIFY2(r.err.contains(u"gone.rcf"_s) && r.err.contains(u"odd.rcf: "_s), qPrintable(r.err));
    const QJsonObject doc = test::CalcFixture::json(r);
    const QJsonArray projects = doc.value(u"projects").toArray();
    // Only the two usable rooms get a project report, in the job's order: the office first, then
    // the corner suite.
    QCOMPARE(projects.size(), 2);
    const QString office = projects.at(0).toObject().value(u"rload total").toString();
    const QString corner = projects.at(1).toObject().value(u"rload total").toString();
    // The job's room type reaches the room's report.
    QCOMPARE(projects.at(0).toObject().value(u"sizing").toObject().value(u"room type").toString(), u"office"_s);
    QCOMPARE(doc.value(u"failed").toArray().size(), 2);
    // A job run reports under "job" and has no folder-style "summary".
    QVERIFY(!doc.contains(u"summary"));

    const QJsonObject j = doc.value(u"job").toObject();
    QCOMPARE(j.value(u"title").toString(), u"Hotel"_s);
    QCOMPARE(j.value(u"customer").toString(), u"Acme Ltd."_s);
    QCOMPARE(j.value(u"diversity").toInt(), 80);
    const QJsonArray rooms = j.value(u"rooms").toArray();
    // The job's room table keeps all four entries, including the two that failed, each with its
    // state.
    QCOMPARE(rooms.size(), 4);
    QCOMPARE(rooms.at(0).toObject().value(u"name").toString(), u"Office"_s);
    QCOMPARE(rooms.at(0).toObject().value(u"rload total").toString(), office);
    QCOMPARE(rooms.at(1).toObject().value(u"count").toInt(), 3);
    QCOMPARE(rooms.at(2).toObject().value(u"state").toString(), u"missing"_s);
    // A missing room has null figures, not zeros, so nothing of it can enter a sum.
    QVERIFY(rooms.at(2).toObject().value(u"rload total").isNull());
    QCOMPARE(rooms.at(3).toObject().value(u"state").toString(), u"cannot be shown"_s);

    // Each room's peak is weighted by its count, in tenths: with an office at 2000.0 W and a
    // corner at 1500.0 W, the sum is 2·20000 + 3·15000 = 85000 tenths.
    const qint64 sum = 2 * tenths(office) + 3 * tenths(corner);
    const QJsonObject block = j.value(u"block").toObject();
    QCOMPARE(block.value(u"rooms").toInt(), 5);
    QCOMPARE(block.value(u"left out").toInt(), 2);
    QCOMPARE(block.value(u"sum of room peaks").toString(), figureText(sum));
    // The 80 % diversity scales the sum, rounded to a tenth: 85000 · 0.8 = 68000 tenths, printed
    // as "6800.0".
    QCOMPARE(block.value(u"block load").toString(), figureText(qRound64(sum * 0.8)));
    QCOMPARE(block.value(u"statement").toString(), u"sum of room peaks; the plant peak may be lower"_s);
    // The office floor is 6.0 m by 4.5 m, twice, and the corner's area is taken from its own row,
    // three times; the doubles are compared exactly.
    const double area = 2 * 6.0 * 4.5 + 3 * rooms.at(1).toObject().value(u"floor area m2").toDouble();
    QCOMPARE(block.value(u"floor area m2").toDouble(), area);

    // The split of each room is its report's, at its own supply air
    // temperature or the one of the settings (13 °C); the block adds the
    // rows as shown.
    const QJsonObject officeRow = rooms.at(0).toObject();
    const QJsonObject cornerRow = rooms.at(1).toObject();
    // The office entry gives no supply air temperature, so it takes the settings' 13 °C; the
    // corner entry's 11 °C overrides that.
    QCOMPARE(officeRow.value(u"supply air C").toDouble(), 13.0);
    QCOMPARE(cornerRow.value(u"supply air C").toDouble(), 11.0);
    const QJsonObject cornerSplit = projects.at(1).toObject().value(u"split").toObject();
    QCOMPARE(cornerSplit.value(u"supply air C").toDouble(), 11.0);
    // The row's airflow is the room report's own split figure, and its text is that figure to one
    // decimal.
    QCOMPARE(cornerRow.value(u"supply m3/h").toDouble(), cornerSplit.value(u"supply m3/h").toDouble());
    QCOMPARE(cornerRow.value(u"supply airflow").toString(),
             QString::number(cornerSplit.value(u"supply m3/h").toDouble(), 'f', 1));
    QCOMPARE(cornerRow.value(u"sensible").toString(),
             QString::number(cornerSplit.value(u"sensible W").toDouble(), 'f', 1));
    QVERIFY(rooms.at(2).toObject().value(u"sensible").isNull());
    // Adds a row text figure across the two counted rooms, weighted by their counts in tenths, and
    // formats the result as the block row does.
    const auto blockSum = [&](const char16_t *key) {
        return figureText(2 * tenths(officeRow.value(key).toString()) + 3 * tenths(cornerRow.value(key).toString()));
    };
    QCOMPARE(block.value(u"sensible").toString(), blockSum(u"sensible"));
    QCOMPARE(block.value(u"latent").toString(), blockSum(u"latent"));
    QCOMPARE(block.value(u"supply airflow").toString(), blockSum(u"supply airflow"));
    // The block SHR is its summed sensible part over the sum of room peaks, both taken in tenths.
    QCOMPARE(block.value(u"SHR").toDouble(),
             static_cast<double>(tenths(blockSum(u"sensible"))) / static_cast<double>(sum));
    // At 80 %: the sensible part scaled as the total, the latent the rest.
    const qint64 blockSensible = qRound64(tenths(blockSum(u"sensible")) * 0.8);
    QCOMPARE(block.value(u"block sensible").toString(), figureText(blockSensible));
    QCOMPARE(block.value(u"block latent").toString(), figureText(qRound64(sum * 0.8) - blockSensible));
    // The supply airflow is scaled by the diversity in the same way as the load.
    QCOMPARE(block.value(u"block supply airflow").toString(),
             figureText(qRound64(tenths(blockSum(u"supply airflow")) * 0.8)));
}

void TestCalcJob::jobTextAndCsv()
{
    test::CalcFixture f;
    const QString job = writeJob(f);
    // Without --format the output is the text report.
    const auto text = f.run({u"--db"_s, f.database(), job});
    const QString out = QString::fromUtf8(text.out);
    // The title line "Job: Hotel" is underlined with one "=" for each of its ten characters.
    QVERIFY2(out.contains(u"\nJob: Hotel\n==========\n"_s), qPrintable(out));
    // A missing room keeps its count of 1 in the table but is marked as not counted.
    QVERIFY(out.contains(QRegularExpression(u"\\nGone +1 +not counted +missing\\n"_s)));
    QVERIFY(out.contains(QRegularExpression(u"\\nBlock total +5 +"_s)));
    QVERIFY(out.contains(u"(sum of room peaks; the plant peak may be lower)"_s));
    QVERIFY(out.contains(u"Diversity factor: 80 %\n"_s));
    QVERIFY(out.contains(u"Left out: 2 rooms that could not be read or shown\n"_s));
    QVERIFY(out.contains(u"Note: Gone ("_s));

    const auto csv = f.run({u"--db"_s, f.database(), u"--format"_s, u"csv"_s, job});
    const QList<QByteArray> lines = csv.out.split('\n');
    // The rows end in CRLF, so splitting on '\n' leaves a "\r" on each row and an empty last
    // element.
    QCOMPARE(lines.size(), 6);  // header, two rooms, block, block load, the end
    QVERIFY(lines[0].startsWith("file,room,count,gain total,"));
    QVERIFY(lines[1].contains(",Office,2,"));
    QVERIFY(lines[2].contains(",Corner suite,3,"));
    // chopped(1) drops the "\r" before the row is split on commas.
    const QList<QByteArray> office = lines[1].chopped(1).split(',');
    const QList<QByteArray> corner = lines[2].chopped(1).split(',');
    const QList<QByteArray> block = lines[3].chopped(1).split(',');
    QCOMPARE(block[0], QByteArray("Block"));
    QCOMPARE(block[2], QByteArray("5"));
    // Columns 3 to 11 run from the gain total to the rload total; in the block row each is the
    // count-weighted sum of the two rooms.
    for (int c = 3; c <= 11; ++c)
        QCOMPARE(QString::fromLatin1(block[c]),
                 figureText(2 * tenths(QString::fromLatin1(office[c])) + 3 * tenths(QString::fromLatin1(corner[c]))));
    const QList<QByteArray> blockLoad = lines[4].chopped(1).split(',');
    QCOMPARE(blockLoad[0], QByteArray("Block load"));
    QCOMPARE(blockLoad[1], QByteArray("diversity 80 %"));
    // The row has 17 columns: the twelve columns up to the rload total, then sensible, latent,
    // SHR, supply air and supply airflow at 12 to 16.
    QCOMPARE(blockLoad.size(), 17);  // and the Job window's five split columns
    // Column 11 of the block load row is the block's rload total at 80 %.
    QCOMPARE(QString::fromLatin1(blockLoad[11]), figureText(qRound64(tenths(QString::fromLatin1(block[11])) * 0.8)));

    // The split columns: the block row adds the rooms' times their counts;
    // the block load row splits the block load.
    QVERIFY(lines[0].endsWith(",rload total,sensible,latent,sensible heat ratio,supply air,supply airflow\r"));
    // Column 15 holds each room's supply air temperature.
    QCOMPARE(corner[15], QByteArray("11.0"));
    QCOMPARE(office[15], QByteArray("13.0"));
    for (const int c : {12, 13, 16})
        QCOMPARE(QString::fromLatin1(block[c]),
                 figureText(2 * tenths(QString::fromLatin1(office[c])) + 3 * tenths(QString::fromLatin1(corner[c]))));
    // Temperatures do not add, so the block row leaves the supply air cell empty.
    QCOMPARE(block[15], QByteArray());
    // In the block load row, sensible plus latent gives the block load exactly, as in the JSON.
    QCOMPARE(tenths(QString::fromLatin1(blockLoad[12])) + tenths(QString::fromLatin1(blockLoad[13])),
             tenths(QString::fromLatin1(blockLoad[11])));
    QCOMPARE(blockLoad[14], block[14]);  // the diversity leaves the SHR as it is
    QCOMPARE(QString::fromLatin1(blockLoad[16]), figureText(qRound64(tenths(QString::fromLatin1(block[16])) * 0.8)));

    // The text table has the columns, and the block's split lines.
    QVERIFY(out.contains(QRegularExpression(u"\nRoom +Count +Floor area \\(m²\\) +Total load \\(W\\) +Sensible \\(W\\) "
                                            u"+Latent \\(W\\) +SHR +Supply air \\(°C\\) +Supply airflow \\(m³/h\\) "_s)));
    QVERIFY(out.contains(u"\nOf the block load: sensible "_s));
    QVERIFY(out.contains(u"\nSupply airflow: "_s));

    // The "--option=value" spelling is accepted as well as the separate-argument form.
    const auto captions = f.run({u"--db"_s, f.database(), u"--format=csv"_s, u"--headers=captions"_s, job});
    QVERIFY(captions.out.left(captions.out.indexOf('\n'))
                .endsWith("Sensible (W),Latent (W),SHR,Supply air (°C),Supply airflow (m³/h)\r"));
}

// Each case must refuse the whole run with exit code 2 and print nothing on stdout.
void TestCalcJob::jobRefused_data()
{
    QTest::addColumn<QByteArray>("content");  // of job.rcj
    QTest::addColumn<bool>("withOtherFile");
    QTest::addColumn<QString>("words");
    // The JSON breaks off partway through, so it cannot be parsed.
    QTest::newRow("damaged") << QByteArray("{\"format\": \"kelvane-job\", \"vers") << false << u"damaged"_s;
    QTest::newRow("newer") << QByteArray(R"({"format": "kelvane-job", "version": "3.1", "rooms": []})") << false
                           << u"newer Kelvane"_s;
    // A valid job given together with a project file is refused because a job must be reported
    // alone.
    QTest::newRow("with another file") << QByteArray(R"({"format": "kelvane-job", "version": "1.0", "rooms": []})")
                                       << true << u"reported alone"_s;
}

void TestCalcJob::jobRefused()
{
    QFETCH(QByteArray, content);
    QFETCH(bool, withOtherFile);
    QFETCH(QString, words);
    test::CalcFixture f;
    QFile job(f.path(u"job.rcj"_s));
    QVERIFY(job.open(QIODevice::WriteOnly));
    job.write(content);
    // The file is closed so that its content is on disk before the tool reads it.
    job.close();
    QStringList args{u"--db"_s, f.database(), job.fileName()};
    if (withOtherFile)
        args << f.project(u"office.rcf"_s, test::officeProject());
    const auto r = f.run(args);
    // Exit code 2 means the run was refused; 1, as in jobJson, means some rooms were left out.
    QCOMPARE(r.exitCode, 2);
    QVERIFY(r.out.isEmpty());
    QVERIFY2(r.err.contains(words), qPrintable(r.err));
}

void TestCalcJob::folderSortedByName()
{
    test::CalcFixture f;
    QDir().mkpath(f.path(u"floor/sub"_s));
    f.project(u"floor/b.rcf"_s, test::lShapedProject());
    f.project(u"floor/A.rcf"_s, test::officeProject());
    // The upper-case extension ".RCF" is still taken; notes.txt and the room in sub/ are not, so
    // three projects are expected.
    f.project(u"floor/c.RCF"_s, test::officeProject());
    f.project(u"floor/sub/deeper.rcf"_s, test::officeProject());
    QFile notes(f.path(u"floor/notes.txt"_s));
    QVERIFY(notes.open(QIODevice::WriteOnly));
    notes.close();
    const auto r = f.run({u"--db"_s, f.database(), u"--format"_s, u"json"_s, f.path(u"floor"_s)});
    QCOMPARE(r.exitCode, 0);
    const QJsonObject doc = test::CalcFixture::json(r);
    QStringList files;
    for (const QJsonValue &p : doc.value(u"projects").toArray())
        files << QFileInfo(p.toObject().value(u"file").toString()).fileName();
    // The reports come in file-name order.
    QCOMPARE(files, (QStringList{u"A.rcf"_s, u"b.rcf"_s, u"c.RCF"_s}));

    // The summary's room table, each room once, and its block.
    const QJsonObject summary = doc.value(u"summary").toObject();
    const QJsonArray table = summary.value(u"table").toArray();
    QCOMPARE(table.size(), 3);
    qint64 sum = 0;
    for (const QJsonValue &room : table) {
        // In a folder, each file is one room with a count of 1.
        QCOMPARE(room.toObject().value(u"count").toInt(), 1);
        sum += tenths(room.toObject().value(u"rload total").toString());
    }
    // The block's sum of room peaks matches the summary's sum row and the total of the table's
    // peaks worked out here.
    QCOMPARE(summary.value(u"block").toObject().value(u"sum of room peaks").toString(),
             summary.value(u"sum").toObject().value(u"rload total").toString());
    QCOMPARE(summary.value(u"block").toObject().value(u"sum of room peaks").toString(), figureText(sum));

    const auto text = f.run({u"--db"_s, f.database(), f.path(u"floor"_s)});
    // A folder's text report puts its room table under an underlined "Rooms" heading.
    QVERIFY(QString::fromUtf8(text.out).contains(QRegularExpression(u"\\nRooms\\n=+\\n\\nRoom +Count"_s)));

    QDir().mkpath(f.path(u"empty"_s));
    const auto empty = f.run({u"--db"_s, f.database(), f.path(u"empty"_s)});
    // An empty folder is a partial run with exit code 1, not a refused one.
    QCOMPARE(empty.exitCode, 1);
    QVERIFY2(empty.err.contains(u"holds no project files"_s), qPrintable(empty.err));
}

void TestCalcJob::csvCaptions()
{
    test::CalcFixture f;
    const QString office = f.project(u"office.rcf"_s, test::officeProject());
    // A single project with --sizing and caption headers; the header line must match the caption
    // list exactly.
    const auto si = f.run({u"--db"_s, f.database(), u"--format"_s, u"csv"_s, u"--headers"_s, u"captions"_s,
                           u"--sizing"_s, office});
    QCOMPARE(si.exitCode, 0);
    QCOMPARE(si.out.left(si.out.indexOf('\n')),
             QByteArray("File,Heat Gain Total (W),Enclosures (temp. diff.) (W),Enclosures (solar rad.) (W),"
                        "Fenestration (temp. diff.) (W),Fenestration (solar rad.) (W),Ventilation/Infiltration (W),"
                        "Maintenance/Internal (W),Safety (W),Heat Load Total (W),Sensible Load (kW),Latent Load (kW),"
                        "Sensible Load (BTU/h),Latent Load (BTU/h),Sensible Heat Ratio,Moisture (kg/h),Moisture (lb/h),"
                        "Supply Air Temperature (°C),Supply Airflow (m³/h),Supply Airflow (L/s),"
                        "Supply Airflow (cu.ft/min),Supply Air Changes (/h),Load (kW),Load (BTU/h),Load (tons),"
                        "Next Nominal Unit (kW),Next Nominal Unit (BTU/h),Floor Area (m²),Load per Floor Area (W/m²),"
                        "Load per Floor Area (BTU/h per sq ft),Notes\r"));
    // Under --units=us the captions carry the US units, such as BTU/h.
    const auto us = f.run({u"--db"_s, f.database(), u"--format=csv"_s, u"--units=us"_s, u"--headers=captions"_s, office});
    QVERIFY(us.out.startsWith("File,Heat Gain Total (BTU/h),Enclosures (temp. diff.) (BTU/h),"));
    // The figures are the same as under the field names.
    const auto fields = f.run({u"--db"_s, f.database(), u"--format"_s, u"csv"_s, u"--sizing"_s, office});
    // Everything after the header line is the same whichever kind of header is chosen.
    QCOMPARE(si.out.mid(si.out.indexOf('\n')), fields.out.mid(fields.out.indexOf('\n')));
    // "names" is not an accepted value for --headers, so the run is refused with exit code 2.
    QCOMPARE(f.run({u"--db"_s, f.database(), u"--headers"_s, u"names"_s, office}).exitCode, 2);
}

// The tests run as a headless application, without a GUI.
QTEST_GUILESS_MAIN(TestCalcJob)
#include "tst_calcjob.moc"
