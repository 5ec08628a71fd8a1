// The build-time generator: the CSV reader, the checks of every data row,
// and the generator program failing the build with the file and line of
// a bad row.

#include "common/testbase.h"
#include "shared/text/text.h"
#include "tools/kelvane-mkdb/csvreader.h"
#include "tools/kelvane-mkdb/mkdb.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

using namespace kelvane;
using namespace kelvane::mkdb;

namespace {

// Records as "field|field" lines, each prefixed by its line number.
QStringList flatten(const std::vector<CsvRecord> &records)
{
    QStringList out;
    for (const CsvRecord &r : records)
        out << QString::number(r.line) + u':' + r.fields.join(u'|');
    return out;
}

void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// A folder with the three tables, each with a valid header and one row;
// `isolBody` replaces the insulation rows.
void writeDataFolder(const QString &folder, const QByteArray &isolBody)
{
    QDir().mkpath(folder);
    writeFile(folder + QStringLiteral("/isol.csv"), "name,thickness,htk\n" + isolBody);
    writeFile(folder + QStringLiteral("/fen.csv"), "name,u,shgc\n\"Sgl clear, Al\",7.211,0.750\n");
    writeFile(folder + QStringLiteral("/city.csv"), "name,geolat,hwtemp,hwhum\r\n\"Perth, Australia\",-32,38,22\r\n");
}

} // namespace

class TestMkdb : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init() { kelvane::test::failOnUnexpectedWarnings(); }
    void readCsv_data();
    void readCsv();
    void readCsvErrors_data();
    void readCsvErrors();
    void rowProblem_data();
    void rowProblem();
    void readTableNamesFileAndLine_data();
    void readTableNamesFileAndLine();
    void generatorProgram();
};

void TestMkdb::readCsv_data()
{
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<QStringList>("records");

    QTest::newRow("plain") << QByteArray("a,b\n1,2\n") << QStringList{QStringLiteral("1:a|b"), QStringLiteral("2:1|2")};
    QTest::newRow("no final line break") << QByteArray("a,b\n1,2") << QStringList{QStringLiteral("1:a|b"), QStringLiteral("2:1|2")};
    QTest::newRow("crlf") << QByteArray("a,b\r\n1,2\r\n") << QStringList{QStringLiteral("1:a|b"), QStringLiteral("2:1|2")};
    QTest::newRow("comma in quotes") << QByteArray("\"Sgl clear, Al\",7.211\n") << QStringList{QStringLiteral("1:Sgl clear, Al|7.211")};
    QTest::newRow("doubled quotes") << QByteArray("\"say \"\"hi\"\"\",x\n") << QStringList{QStringLiteral("1:say \"hi\"|x")};
    QTest::newRow("line break in quotes")
        << QByteArray("\"two\r\nlines\",x\nnext,y\n") << QStringList{QStringLiteral("1:two\r\nlines|x"), QStringLiteral("3:next|y")};
    QTest::newRow("empty fields") << QByteArray(",\"\",\n") << QStringList{QStringLiteral("1:||")};
    QTest::newRow("byte order mark") << QByteArray("\xEF\xBB\xBFname,u\n") << QStringList{QStringLiteral("1:name|u")};
    QTest::newRow("utf-8") << QByteArray("Z\xC3\xBCrich,1\n") << QStringList{QString::fromUtf8("1:Zürich|1")};
    QTest::newRow("empty line keeps its place") << QByteArray("a\n\nb\n")
                                                << QStringList{QStringLiteral("1:a"), QStringLiteral("2:"), QStringLiteral("3:b")};
}

void TestMkdb::readCsv()
{
    QFETCH(QByteArray, data);
    QFETCH(QStringList, records);
    const auto r = mkdb::readCsv(data);
    QVERIFY2(r, r ? "" : r.error().text.c_str());
    QCOMPARE(flatten(r.value()), records);
}

void TestMkdb::readCsvErrors_data()
{
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<int>("line");

    QTest::newRow("quote never closed") << QByteArray("a,b\n\"open,1\n2,3\n") << 2;
    QTest::newRow("text after a closing quote") << QByteArray("a,b\n1,2\n\"x\"y,3\n") << 3;
    QTest::newRow("not utf-8") << QByteArray("Z\xFCrich,1\n") << 1;
}

void TestMkdb::readCsvErrors()
{
    QFETCH(QByteArray, data);
    QFETCH(int, line);
    const auto r = mkdb::readCsv(data);
    QVERIFY(!r);
    QCOMPARE(r.error().code, line);
}

void TestMkdb::rowProblem_data()
{
    QTest::addColumn<QString>("table");
    QTest::addColumn<QStringList>("fields");
    QTest::addColumn<QString>("problem");  // a part of the text; empty: the row is fine

    auto row = [](std::initializer_list<const char *> fields) {
        QStringList l;
        for (const char *f : fields)
            l << QString::fromUtf8(f);
        return l;
    };
    QTest::newRow("isol fine") << QStringLiteral("isol") << row({"Glass wool batt 100", "100", "0.045"}) << QString();
    QTest::newRow("isol bounds") << QStringLiteral("isol") << row({"12345678901234567890", "1000", "0.999"}) << QString();
    QTest::newRow("city bounds") << QStringLiteral("city") << row({"South Pole", "-90", "10", "0"}) << QString();
    QTest::newRow("fen fine") << QStringLiteral("fen") << row({"Dbl low-e, Ar, Wd/Vnl", "9.999", "0.001"}) << QString();
    QTest::newRow("too few fields") << QStringLiteral("isol") << row({"Wool", "100"}) << QStringLiteral("2 fields instead of 3");
    QTest::newRow("too many fields") << QStringLiteral("fen") << row({"Sgl clear", " Al", "7.211", "0.750"})
                                     << QStringLiteral("4 fields instead of 3");
    QTest::newRow("empty name") << QStringLiteral("city") << row({"", "1", "30", "50"}) << QStringLiteral("the name is empty");
    QTest::newRow("blank around name") << QStringLiteral("city") << row({"Oslo ", "60", "26", "50"}) << QStringLiteral("blanks");
    QTest::newRow("name too long") << QStringLiteral("isol") << row({"123456789012345678901", "100", "0.045"})
                                   << QStringLiteral("longer than 20 characters");
    QTest::newRow("apostrophe") << QStringLiteral("city") << row({"St John's, Canada", "48", "25", "60"}) << QStringLiteral("apostrophe");
    QTest::newRow("control character") << QStringLiteral("isol") << row({"Wool\tbatt", "100", "0.045"}) << QStringLiteral("control");
    QTest::newRow("decimal for a whole number") << QStringLiteral("city") << row({"Oslo", "59.9", "26", "50"})
                                                << QStringLiteral("not a whole number");
    QTest::newRow("word for a number") << QStringLiteral("fen") << row({"Sgl", "high", "0.5"}) << QStringLiteral("not a decimal number");
    QTest::newRow("four decimals") << QStringLiteral("fen") << row({"Sgl", "1.2345", "0.5"}) << QStringLiteral("more than 3 decimals");
    QTest::newRow("below range") << QStringLiteral("isol") << row({"Foil", "24", "0.045"}) << QStringLiteral("outside 25 to 1000");
    QTest::newRow("above range") << QStringLiteral("fen") << row({"Skylight", "11.243", "0.5"}) << QStringLiteral("outside 0.01 to 9.999");
    QTest::newRow("latitude beyond the pole") << QStringLiteral("city") << row({"Nowhere", "91", "20", "50"}) << QStringLiteral("outside -90 to 90");
    QTest::newRow("conductivity zero") << QStringLiteral("isol") << row({"Vacuum", "25", "0.000"}) << QStringLiteral("outside 0.001 to 0.999");
}

void TestMkdb::rowProblem()
{
    QFETCH(QString, table);
    QFETCH(QStringList, fields);
    QFETCH(QString, problem);
    const schema::Table *spec = nullptr;
    for (const schema::Table *t : schema::kReferenceTables) {
        if (qtext(t->name) == table)
            spec = t;
    }
    QVERIFY(spec);
    const QString found = mkdb::rowProblem(*spec, fields);
    if (problem.isEmpty())
        QCOMPARE(found, QString());
    else
        QVERIFY2(found.contains(problem), qPrintable(found));
}

void TestMkdb::readTableNamesFileAndLine_data()
{
    QTest::addColumn<QByteArray>("isolBody");
    QTest::addColumn<QString>("where");  // ":line: " and a part of the text

    QTest::newRow("bad value on line 3") << QByteArray("Wool,100,0.045\nFelt,100,zero\n") << QStringLiteral(":3: htk \"zero\"");
    QTest::newRow("same name in other case")
        << QByteArray("Wool,100,0.045\nCork,50,0.039\nWOOL,50,0.040\n")
        << QStringLiteral(":4: the name \"WOOL\" is already used on line 2");
    QTest::newRow("quote never closed") << QByteArray("Wool,100,0.045\n\"Felt,100,0.05\n") << QStringLiteral(":3: ");
}

void TestMkdb::readTableNamesFileAndLine()
{
    QFETCH(QByteArray, isolBody);
    QFETCH(QString, where);
    QTemporaryDir dir;
    writeDataFolder(dir.path(), isolBody);
    const auto r = readTable(dir.path(), schema::kIsol);
    QVERIFY(!r);
    const QString text = QString::fromStdString(r.error().text);
    QVERIFY2(text.startsWith(dir.filePath(QStringLiteral("isol.csv")) + where), qPrintable(text));

    QDir(dir.path()).remove(QStringLiteral("isol.csv"));
    writeFile(dir.filePath(QStringLiteral("isol.csv")), "name,htk,thickness\n");
    const auto header = readTable(dir.path(), schema::kIsol);
    QVERIFY(!header);
    QVERIFY2(QString::fromStdString(header.error().text).contains(QLatin1String("isol.csv:1: the first line must be")),
             header.error().text.c_str());
}

void TestMkdb::generatorProgram()
{
    QTemporaryDir dir;
    const QString good = dir.filePath(QStringLiteral("good"));
    const QString bad = dir.filePath(QStringLiteral("bad"));
    writeDataFolder(good, "Wool,100,0.045\n\"Board, rigid\",50,0.030\n");
    writeDataFolder(bad, "Wool,100,0.045\nFelt,10,0.05\n");
    const QString out = dir.filePath(QStringLiteral("bin/kelvane.mdb"));

    QProcess mkdb;
    mkdb.start(QStringLiteral(KELVANE_MKDB), {QStringLiteral("reference"), bad, out});
    QVERIFY(mkdb.waitForFinished(30000));
    QCOMPARE(mkdb.exitCode(), 1);
    const QString err = QString::fromUtf8(mkdb.readAllStandardError());
    QVERIFY2(err.contains(QDir(bad).filePath(QStringLiteral("isol.csv")) + QStringLiteral(":3: thickness 10 lies outside")),
             qPrintable(err));
    QVERIFY(!QFileInfo::exists(out));
    QVERIFY(!QFileInfo::exists(out + QStringLiteral(".part")));

    mkdb.start(QStringLiteral(KELVANE_MKDB), {QStringLiteral("reference"), good, out});
    QVERIFY(mkdb.waitForFinished(30000));
    QCOMPARE(mkdb.exitCode(), 0);
    QVERIFY(QFileInfo(out).size() > 0);

    // A failed run leaves the file of the last good one in place.
    const qint64 size = QFileInfo(out).size();
    mkdb.start(QStringLiteral(KELVANE_MKDB), {QStringLiteral("reference"), bad, out});
    QVERIFY(mkdb.waitForFinished(30000));
    QCOMPARE(mkdb.exitCode(), 1);
    QCOMPARE(QFileInfo(out).size(), size);

    mkdb.start(QStringLiteral(KELVANE_MKDB), {QStringLiteral("nonsense")});
    QVERIFY(mkdb.waitForFinished(30000));
    QCOMPARE(mkdb.exitCode(), 2);
}

QTEST_GUILESS_MAIN(TestMkdb)
#include "tst_mkdb.moc"
