// kelvane-calc's sensible and latent load: the parts of every row in JSON
// add up to the row's figure, the text and CSV carry the room figures, and
// the supply air temperature comes from the option or the settings.

#include "common/testbase.h"
#include "calcfixture.h"

#include <QFile>
#include <QRegularExpression>

using namespace kelvane;
using namespace Qt::StringLiterals;

class TestCalcSplit : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init() { kelvane::test::failOnUnexpectedWarnings(); }

    void jsonPartsAddUpToTheFigures_data();
    void jsonPartsAddUpToTheFigures();
    void textAndCsv();
    void supplyAirTemperature_data();
    void supplyAirTemperature();
};

void TestCalcSplit::jsonPartsAddUpToTheFigures_data()
{
    QTest::addColumn<QString>("units");
    QTest::addColumn<double>("wattsPerShown");
    QTest::newRow("si") << u"si"_s << 1.0;
    QTest::newRow("us") << u"us"_s << 0.293;
}

void TestCalcSplit::jsonPartsAddUpToTheFigures()
{
    QFETCH(QString, units);
    QFETCH(double, wattsPerShown);
    test::CalcFixture f;
    const auto r = f.run({u"--db"_s, f.database(), u"--format=json"_s, u"--units"_s, units,
                          f.project(u"office.rcf"_s, test::officeProject()),
                          f.project(u"l.rcf"_s, test::lShapedProject())});
    QCOMPARE(r.exitCode, 0);
    // After the details.
    QVERIFY(r.out.indexOf("\"split\": {") > r.out.indexOf("\"details\": {"));
    for (const QJsonValue &value : test::CalcFixture::json(r).value(u"projects").toArray()) {
        const QJsonObject room = value.toObject();
        const QJsonObject split = room.value(u"split").toObject();
        const QJsonObject rows = split.value(u"rows").toObject();
        QCOMPARE(rows.keys(), room.value(u"details").toObject().value(u"rows").toObject().keys());
        for (const QString &key : rows.keys()) {
            const QJsonObject row = rows.value(key).toObject();
            const double sum = (row.value(u"sensible W").toDouble() + row.value(u"latent W").toDouble()) / wattsPerShown;
            const double figure = room.value(key).toString().toDouble();
            QVERIFY2(std::fabs(sum - figure) <= 0.05 + 1e-9, qPrintable(key + u": "_s + QString::number(sum)));
        }
        const double total = split.value(u"total W").toDouble();
        QVERIFY(total > 0.0);
        QCOMPARE(split.value(u"sensible W").toDouble() + split.value(u"latent W").toDouble(), total);
        QCOMPARE(split.value(u"SHR").toDouble(), split.value(u"sensible W").toDouble() / total);
        QCOMPARE(split.value(u"supply air C").toDouble(), 13.0);
        QVERIFY(split.value(u"supply m3/h").toDouble() > 0.0);
        QVERIFY(split.value(u"notes").isArray());
        QVERIFY(!split.value(u"working").toArray().isEmpty());
    }
}

void TestCalcSplit::textAndCsv()
{
    test::CalcFixture f;
    const QString office = f.project(u"office.rcf"_s, test::officeProject());
    const auto text = f.run({u"--db"_s, f.database(), office});
    QCOMPARE(text.exitCode, 0);
    const QString out = QString::fromUtf8(text.out);
    QVERIFY(out.contains(QRegularExpression(u"\nSensible capacity: \\d+\\.\\d W = \\d+\\.\\d\\d kW = \\d+\\.\\d BTU/h\n"_s)));
    QVERIFY(out.contains(u"\nSensible and Latent Load\nSensible load = "_s));
    QVERIFY(out.contains(QRegularExpression(u"\nSensible heat ratio SHR = sensible / total = .* = 0\\.\\d\\d\n"_s)));
    QVERIFY(out.contains(QRegularExpression(u"\nSupply air at 13 °C: flow = .* = \\d+\\.\\d m³/h \\(\\d+\\.\\d L/s, "
                                            "\\d+\\.\\d cu.ft/min\\)\n"_s)));

    const auto csv = f.run({u"--db"_s, f.database(), u"--format=csv"_s, u"--sizing"_s, office, office});
    QCOMPARE(csv.exitCode, 0);
    const QList<QByteArray> lines = csv.out.split('\n');
    QVERIFY(lines[0].contains(",rload total,sensible kW,latent kW,sensible BTU/h,latent BTU/h,SHR,moisture kg/h,"
                              "moisture lb/h,supply air C,supply m3/h,supply L/s,supply cu.ft/min,supply air changes,"
                              "load kW,"));
    const qsizetype columns = lines[0].count(',');
    QCOMPARE(lines[1].count(',') - lines[1].mid(lines[1].lastIndexOf(",\"")).count(','), columns - 1);
    QCOMPARE(lines[3].count(','), columns);  // the sum row leaves them empty
    // sensible kW + latent kW is the load kW.
    const QList<QByteArray> cells = lines[1].split(',');
    const int at = static_cast<int>(lines[0].split(',').indexOf("sensible kW"));
    const int load = static_cast<int>(lines[0].split(',').indexOf("load kW"));
    QVERIFY(std::fabs(cells[at].toDouble() + cells[at + 1].toDouble() - cells[load].toDouble()) <= 0.0015);
}

void TestCalcSplit::supplyAirTemperature_data()
{
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<QByteArray>("settings");
    QTest::addColumn<double>("celsius");
    QTest::newRow("default") << QStringList() << QByteArray() << 13.0;
    QTest::newRow("settings") << QStringList() << QByteArray("[Report]\nSupplyAirTemperature=15.5\n") << 15.5;
    QTest::newRow("settings out of range") << QStringList() << QByteArray("[Report]\nSupplyAirTemperature=40\n")
                                           << 25.0;
    QTest::newRow("settings not a number") << QStringList() << QByteArray("[Report]\nSupplyAirTemperature=cold\n")
                                           << 13.0;
    QTest::newRow("option over settings") << QStringList{u"--supply-air=11"_s}
                                          << QByteArray("[Report]\nSupplyAirTemperature=15.5\n") << 11.0;
    QTest::newRow("option in Fahrenheit with us") << QStringList{u"--units=us"_s, u"--supply-air"_s, u"55"_s}
                                                  << QByteArray() << (55.0 - 32.0) / 1.8;
}

void TestCalcSplit::supplyAirTemperature()
{
    QFETCH(QStringList, options);
    QFETCH(QByteArray, settings);
    QFETCH(double, celsius);
    test::CalcFixture f;
    if (!settings.isEmpty()) {
        QDir().mkpath(f.path(u"config/Kelvane"_s));
        QFile ini(f.path(u"config/Kelvane/Kelvane 2.0e.ini"_s));
        QVERIFY(ini.open(QIODevice::WriteOnly));
        ini.write(settings);
    }
    const auto r = f.run(QStringList{u"--db"_s, f.database(), u"--format=json"_s} + options
                         + QStringList{f.project(u"office.rcf"_s, test::officeProject())});
    QCOMPARE(r.exitCode, 0);
    const QJsonObject split =
        test::CalcFixture::json(r).value(u"projects").toArray().at(0).toObject().value(u"split").toObject();
    QVERIFY(std::fabs(split.value(u"supply air C").toDouble() - celsius) < 1e-9);

    const auto bad = f.run({u"--db"_s, f.database(), u"--supply-air=cold"_s, f.project(u"o.rcf"_s, test::officeProject())});
    QCOMPARE(bad.exitCode, 2);
    QVERIFY2(bad.err.contains(u"'cold'"_s), qPrintable(bad.err));
}

QTEST_GUILESS_MAIN(TestCalcSplit)
#include "tst_calcsplit.moc"
