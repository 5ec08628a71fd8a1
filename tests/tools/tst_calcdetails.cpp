// kelvane-calc's additions to the report: the worked calculation in JSON
// ("details"), the equipment size and the plausibility notes in every
// format, and the calculation sheet in the PDF.

#include "common/testbase.h"
#include "calcfixture.h"
#include "engine/loaddrivers.h"
#include "report/pdftext.h"

#include <QRegularExpression>

using namespace kelvane;
using namespace Qt::StringLiterals;

// Each test builds its own CalcFixture, so every run of the tool gets a fresh folder with its own
// database copies and settings.
class TestCalcDetails : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init() { kelvane::test::failOnUnexpectedWarnings(); }

    // Any warning at all, matched by ".*", fails every test in this class.
    void initTestCase() { QTest::failOnWarning(QRegularExpression(QStringLiteral(".*"))); }
    void jsonDetailsKeys_data();
    void jsonDetailsKeys();
    void textAndCsvCarryTheSizing();
    void roomTypeChoosesTheBand();
    void pdfWithSheet();
    void jsonDrivers();
};

// The unit column is the suffix that each working line must end with in that unit system.
void TestCalcDetails::jsonDetailsKeys_data()
{
    QTest::addColumn<QString>("units");
    QTest::addColumn<QString>("unit");
    QTest::newRow("si") << u"si"_s << u" W"_s;
    QTest::newRow("us") << u"us"_s << u" BTU/h"_s;
}

void TestCalcDetails::jsonDetailsKeys()
{
    QFETCH(QString, units);
    QFETCH(QString, unit);
    test::CalcFixture f;
    const auto r = f.run({u"--db"_s, f.database(), u"--format=json"_s, u"--units"_s, units,
                          f.project(u"office.rcf"_s, test::officeProject()),
                          f.project(u"l.rcf"_s, test::lShapedProject())});
    QCOMPARE(r.exitCode, 0);
    // "projects" holds one object per project file given on the command line.
    const QJsonArray rooms = test::CalcFixture::json(r).value(u"projects").toArray();
    QCOMPARE(rooms.size(), 2);
    // After every report text, in this order.
    qsizetype at = r.out.indexOf("\"Project Info\": ");
    for (const char *key : {"\"sizing\": {", "\"notes\": [", "\"details\": {"}) {
        const qsizetype next = r.out.indexOf(key, at);
        QVERIFY2(next > at, key);
        at = next;
    }

    for (const QJsonValue &value : rooms) {
        const QJsonObject room = value.toObject();
        const QJsonObject sizing = room.value(u"sizing").toObject();
        // QJsonObject::keys returns keys in sorted order, so the expected list is alphabetical,
        // not the order in the output.
        QCOMPARE(sizing.keys(), (QStringList{u"BTU/h per sq ft"_s, u"W/m2"_s, u"floor area m2"_s, u"load BTU/h"_s,
                                             u"load W"_s, u"load kW"_s, u"load tons"_s, u"m2 per kW"_s,
                                             u"nominal BTU/h"_s, u"nominal kW"_s, u"room type"_s,
                                             u"sq ft per ton"_s}));
        // Tons are BTU/h divided by 12000, so 24000 BTU/h is 2 tons.
        QCOMPARE(sizing.value(u"load tons").toDouble(), sizing.value(u"load BTU/h").toDouble() / 12000.0);
        // The nominal size is never smaller than the load.
        QVERIFY(sizing.value(u"nominal kW").toDouble() >= sizing.value(u"load kW").toDouble());
        // Without --room-type the sizing reports the type "any".
        QCOMPARE(sizing.value(u"room type").toString(), u"any"_s);
        // The load in the report's own unit is the total load figure.
        const double shown = units == u"us"_s ? sizing.value(u"load BTU/h").toDouble()
                                              : sizing.value(u"load W").toDouble();
        // The load in the report's unit, formatted to one decimal, must equal the report's own
        // "rload total" text.
        QCOMPARE(QString::number(shown, 'f', 1), room.value(u"rload total").toString());
        QVERIFY(room.value(u"notes").isArray());

        const QJsonObject details = room.value(u"details").toObject();
        QCOMPARE(details.keys(), (QStringList{u"design"_s, u"rows"_s, u"units"_s}));
        QCOMPARE(details.value(u"units").toString(), units);
        QVERIFY(details.value(u"design").toArray().first().toString().startsWith(u"Climate: "_s));
        const QJsonObject rows = details.value(u"rows").toObject();
        // For each row, the last working line must end with "= ", the report's figure and the
        // unit. If the report shows 812.3 for "gain total" in si, the line must end in "= 812.3
        // W".
        for (const QString &key : {u"gain wall 1"_s, u"gain ceiling"_s, u"gain floor"_s, u"gain load 1"_s,
                                   u"gain ventilation"_s, u"gain total"_s, u"rload env"_s, u"rload safe"_s,
                                   u"rload total"_s}) {
            const QJsonObject row = rows.value(key).toObject();
            QVERIFY2(!row.isEmpty(), qPrintable(key));
            QCOMPARE(row.keys(), (QStringList{u"caption"_s, u"values"_s, u"working"_s}));
            // The working ends on the figure the report shows.
            const QJsonArray working = row.value(u"working").toArray();
            QVERIFY2(working.last().toString().endsWith(u"= "_s + room.value(key).toString() + unit),
                     qPrintable(working.last().toString()));
            const QJsonObject values = row.value(u"values").toObject();
            // Rows whose keys start with "rload" carry "load W", and the others carry "gain W".
            QVERIFY(values.contains(key.startsWith(u"rload"_s) ? u"load W"_s : u"gain W"_s));
        }
        QVERIFY(rows.value(u"gain wall 1"_s).toObject().value(u"values").toObject().contains(u"U W/m2C"_s));
        QCOMPARE(rows.value(u"gain wall 1"_s).toObject().value(u"caption").toString(), u"Through Wall 1"_s);
        // Blank rows have no working: walls 5 and 6 only in the L-shaped room.
        QCOMPARE(rows.contains(u"gain wall 0"_s), !room.value(u"gain wall 0").toString().isEmpty());
    }
}

void TestCalcDetails::textAndCsvCarryTheSizing()
{
    test::CalcFixture f;
    const QString office = f.project(u"office.rcf"_s, test::officeProject());
    const QString l = f.project(u"l.rcf"_s, test::lShapedProject());
    const auto text = f.run({u"--db"_s, f.database(), office, l});
    QCOMPARE(text.exitCode, 0);
    const QString out = QString::fromUtf8(text.out);
    // The plain text format prints one Equipment Size block per room, so two projects give two
    // blocks.
    QCOMPARE(out.count(u"\nEquipment Size\nTotal load: "_s), 2);
    QVERIFY(out.contains(QRegularExpression(u"\nNext nominal room unit: metric series: \\d+\\.\\d kW; BTU/h series: \\d+,\\d{3} BTU/h \\(\\d+\\.\\d kW\\)\n"_s)));
    QVERIFY(out.contains(u"\nLoad per floor area: "_s));

    const auto csv = f.run({u"--db"_s, f.database(), u"--format=csv"_s, u"--sizing"_s, office, l});
    QCOMPARE(csv.exitCode, 0);
    const QList<QByteArray> lines = csv.out.split('\n');
    // Five pieces: the header, the two rooms, the sum row, and the empty piece after the final
    // newline. Each line ends in \r because lines end in CRLF.
    QCOMPARE(lines.size(), 5);
    QVERIFY(lines[0].endsWith(",load kW,load BTU/h,load tons,nominal kW,nominal BTU/h,floor area m2,W/m2,"
                              "BTU/h per sq ft,notes\r"));
    const int columns = static_cast<int>(lines[0].count(',')) + 1;
    QCOMPARE(lines[3].count(','), columns - 1);  // the sum row keeps the columns, empty
    // Nine trailing commas leave the nine sizing and notes columns empty in the sum row.
    QVERIFY(lines[3].endsWith(",,,,,,,,,\r"));
    // load kW, BTU/h, tons, nominal kW and BTU/h after the report's columns
    QVERIFY2(QString::fromLatin1(lines[1]).contains(
                 QRegularExpression(u",\\d+\\.\\d{3},\\d+\\.\\d,\\d+\\.\\d{3},\\d+\\.\\d,\\d+,"_s)),
             lines[1].constData());

    // Without --sizing the CSV is what it always was.
    const auto plain = f.run({u"--db"_s, f.database(), u"--format=csv"_s, office});
    // Without --sizing, the CSV header has no sizing columns.
    QVERIFY(!plain.out.contains("load kW"));
}

void TestCalcDetails::roomTypeChoosesTheBand()
{
    test::CalcFixture f;
    // An office whose appliances alone give several hundred W/m².
    ProjectRecord hot = test::officeProject();
    // 20000 W of appliances pushes the load per floor area above the band for an office.
    hot.Electric = 20000;
    const QString file = f.project(u"hot.rcf"_s, hot);
    const auto office = f.run({u"--db"_s, f.database(), u"--format=json"_s, u"--room-type=office"_s, file});
    QCOMPARE(office.exitCode, 0);
    const QJsonObject room = test::CalcFixture::json(office).value(u"projects").toArray()[0].toObject();
    QCOMPARE(room.value(u"sizing").toObject().value(u"room type").toString(), u"office"_s);
    QStringList kinds;
    for (const QJsonValue &n : room.value(u"notes").toArray())
        kinds << n.toObject().value(u"kind").toString();
    QVERIFY2(kinds.contains(u"above band"_s) && kinds.contains(u"extreme share"_s), qPrintable(kinds.join(u',')));
    // Every "extreme share" note must name the "gain lights" row.
    for (const QJsonValue &n : room.value(u"notes").toArray()) {
        if (n.toObject().value(u"kind").toString() == u"extreme share"_s)
            QCOMPARE(n.toObject().value(u"row").toString(), u"gain lights"_s);
    }

    // The option given as a separate argument works the same as the form with "=".
    const auto text = f.run({u"--db"_s, f.database(), u"--room-type"_s, u"office"_s, file});
    QVERIFY(QString::fromUtf8(text.out).contains(u"Note: The load per floor area, "_s));
    QVERIFY(QString::fromUtf8(text.out).contains(u"is well above typical for an office"_s));

    const auto bad = f.run({u"--db"_s, f.database(), u"--room-type=kitchen"_s, file});
    // An unknown room type ends the run with exit code 2 and names the type on stderr.
    QCOMPARE(bad.exitCode, 2);
    QVERIFY2(bad.err.contains(u"unknown room type 'kitchen'"_s), qPrintable(bad.err));

    // The help text must mention the new options and the JSON keys they add.
    const auto help = f.run({u"--help"_s});
    for (const char *name : {"--sheet", "--sizing", "--room-type", "\"details\"", "\"values\"", "\"working\"",
                             "\"nominal kW\"", "\"extreme share\""})
        QVERIFY2(help.out.contains(name), name);
}

void TestCalcDetails::pdfWithSheet()
{
    test::CalcFixture f;
    const QString pdf = f.path(u"sheet.pdf"_s);
    const auto r = f.run({u"--db"_s, f.database(), u"--pdf"_s, pdf, u"--sheet"_s,
                          f.project(u"office.rcf"_s, test::officeProject()),
                          f.project(u"l.rcf"_s, test::lShapedProject())});
    QCOMPARE(r.exitCode, 0);
    // pdfText separates pages with form feeds. Only the first pdfPageCount pieces are classified,
    // which drops any text after the last form feed.
    const QStringList pages = test::pdfText(pdf).split(u'\f');
    QVERIFY(test::pdfPageCount(pdf) >= 4);
    // Each room's first page, then its sheet.
    QStringList kinds;
    for (const QString &page : pages.mid(0, test::pdfPageCount(pdf)))
        kinds << (page.contains(u"Cooling Load Report"_s) ? u"report"_s
                  : page.contains(u"Calculation Sheet"_s) ? u"sheet"_s
                                                          : u"more"_s);
    QCOMPARE(kinds.first(), u"report"_s);
    QCOMPARE(kinds.count(u"report"_s), 2);
    QCOMPARE(kinds.count(u"sheet"_s), 2);
    // The first page is a report and the second a sheet, with two of each in all.
    QCOMPARE(kinds.at(1), u"sheet"_s);
}

// What drives the load: a measure's product comes from the database and
// saves what a second run on the changed project says; a step of the
// set point changes the total by what that run says.
void TestCalcDetails::jsonDrivers()
{
    test::CalcFixture f;
    const ProjectRecord office = test::officeProject();
    // Each call writes the record to the same other.rcf file and runs the tool again. loadOf and
    // sensibleOf each make a run of their own.
    const auto roomOf = [&f](const ProjectRecord &record) {
        const auto r = f.run({u"--db"_s, f.database(), u"--format=json"_s, f.project(u"other.rcf"_s, record)});
        return test::CalcFixture::json(r).value(u"projects").toArray().first().toObject();
    };
    const auto loadOf = [&](const ProjectRecord &record) {
        return roomOf(record).value(u"sizing").toObject().value(u"load W").toDouble();
    };
    const auto sensibleOf = [&](const ProjectRecord &record) {
        return roomOf(record).value(u"split").toObject().value(u"sensible W").toDouble();
    };
    const auto r = f.run({u"--db"_s, f.database(), u"--format=json"_s, f.project(u"office.rcf"_s, office)});
    QCOMPARE(r.exitCode, 0);
    const QJsonObject room = test::CalcFixture::json(r).value(u"projects").toArray().first().toObject();
    const double total = room.value(u"sizing").toObject().value(u"load W").toDouble();
    const double sensible = room.value(u"split").toObject().value(u"sensible W").toDouble();
    // The order is checked in the raw text: "sensitivity" comes after "details", and "measures"
    // comes after "sensitivity".
    QVERIFY(r.out.indexOf("\"sensitivity\": [") > r.out.indexOf("\"details\": {"));
    QVERIFY(r.out.indexOf("\"measures\": [") > r.out.indexOf("\"sensitivity\": ["));

    const QJsonArray sensitivity = room.value(u"sensitivity").toArray();
    QVERIFY(sensitivity.size() > 20);
    QJsonObject setPoint;
    // The last entry whose input is "Set point" is kept. If there is none, setPoint stays empty
    // and the comparisons below fail.
    for (const QJsonValue &v : sensitivity) {
        if (v[u"input"].toString() == u"Set point")
            setPoint = v.toObject();
    }
    QCOMPARE(setPoint.value(u"step").toString(), u"±1 °C"_s);
    QCOMPARE(setPoint.value(u"value").toString(), u"24 °C"_s);
    ProjectRecord warmer = office;
    warmer.RoomTemp = 25;
    // The "up" change must equal the load at 25 °C minus the load at 24 °C, within 1e-6 W.
    QVERIFY(std::abs(setPoint[u"up"][u"change W"].toDouble() - (loadOf(warmer) - total)) < 1e-6);
    QCOMPARE(setPoint[u"up"][u"value"].toString(), u"25 °C"_s);
    // The sensible part of the change, as the split of the changed room gives it.
    const double sensibleChange = setPoint[u"up"][u"sensible change W"].toDouble();
    QVERIFY(std::abs(sensibleChange - (sensibleOf(warmer) - sensible)) < 1e-6);
    // The text form must match signedFigure of the same change in International units.
    QCOMPARE(setPoint[u"up"][u"sensible change"].toString(),
             QString::fromStdString(signedFigure(sensibleChange, UnitSystem::International)));

    const QJsonArray measures = room.value(u"measures").toArray();
    QJsonObject glazing;
    // The last measure whose name starts with "Aperture 2: " is kept.
    for (const QJsonValue &v : measures) {
        if (v[u"measure"].toString().startsWith(u"Aperture 2: "_s))
            glazing = v.toObject();
    }
    QVERIFY(!glazing.isEmpty());
    const QJsonObject setting = glazing.value(u"settings").toArray().first().toObject();
    QCOMPARE(setting.value(u"control").toString(), u"cboFenName(2)"_s);
    ProjectRecord glazed = office;
    // The first setting's value is the product name. It is applied to a copy of the office, and a
    // fresh run gives the load that the saving is checked against.
    glazed.FenName[2].assign(setting.value(u"value").toString().toStdString());
    const double saving = glazing.value(u"saving W").toDouble();
    QVERIFY(saving > 0.0);
    QVERIFY(std::abs(saving - (total - loadOf(glazed))) < 1e-6);
    // The saving in per cent is saving ÷ total × 100, within 1e-9.
    QVERIFY(std::abs(glazing.value(u"saving %").toDouble() - saving / total * 100.0) < 1e-9);
    // Glazing is sensible heat only: the whole saving is sensible.
    QVERIFY(std::abs(glazing.value(u"sensible saving W").toDouble() - (sensible - sensibleOf(glazed))) < 1e-6);
    // The sensible saving must also equal the whole saving.
    QVERIFY(std::abs(glazing.value(u"sensible saving W").toDouble() - saving) < 1e-6);
}

QTEST_GUILESS_MAIN(TestCalcDetails)
#include "tst_calcdetails.moc"
