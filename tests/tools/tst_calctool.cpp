// kelvane-calc as a user runs it: output formats, unit systems and locale,
// summaries of several rooms, the PDF, and what bad files, a bad command
// line, the settings and an unusable database do to the output and the
// exit status.

#include "calcfixture.h"
#include "common/testbase.h"
#include "engine/loadsummary.h"
#include "refdb/database.h"
#include "refdb/fixture.h"
#include "report/pdftext.h"

#include <QRegularExpression>
#include <QtTest>

using namespace kelvane;
using namespace Qt::StringLiterals;
using kelvane::test::CalcFixture;

namespace {

QStringList totalsNames()
{
    QStringList names;
    for (const TotalsField &f : totalsFields(LoadSummary{}, UnitSystem::International, {}, {}))
        names << QString::fromLatin1(f.name.data(), static_cast<qsizetype>(f.name.size()));
    return names;
}

QJsonArray projects(const CalcFixture::Run &r) { return CalcFixture::json(r).value(u"projects").toArray(); }

// The 64 texts of a project object.
QVariantMap texts(const QJsonValue &project)
{
    QVariantMap map;
    const QJsonObject o = project.toObject();
    for (const QString &name : totalsNames())
        map.insert(name, o.value(name).toString());
    return map;
}

qint64 tenths(const QString &figure) { return qRound64(figure.toDouble() * 10); }

QString sumText(qint64 tenths) { return QStringLiteral("%1.%2").arg(tenths / 10).arg(tenths % 10); }

} // namespace

class TestCalcTool : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init() { kelvane::test::failOnUnexpectedWarnings(); }
    void jsonHoldsEveryTextOfEachRoom();
    void namesMissingFromTheDatabaseReportAsNone();
    void namesMissingFromTheDatabaseAreTold();
    void americanUnitsRoundAsTheScreensDo();
    void textFollowsTheLocaleJsonNever();
    void textShowsBothTablesAndTheSummary();
    void csvRowsQuotedWithSum();
    void freeTextsEscapedAndMadeHarmless();
    void unusableInputMarkedIncomplete();
    void badProjectFiles_data();
    void badProjectFiles();
    void badCommandLine_data();
    void badCommandLine();
    void helpNamesEveryOption();
    void unusableDatabase_data();
    void unusableDatabase();
    void databaseInUseByTheProgram();
    void defaultsFromTheSettings_data();
    void defaultsFromTheSettings();
    void pdfOnePagePerRoom();
    void pdfThatCannotBeWritten();
};

void TestCalcTool::jsonHoldsEveryTextOfEachRoom()
{
    CalcFixture f;
    const auto r = f.run({QStringLiteral("--db"), f.database(), QStringLiteral("--format"), QStringLiteral("json"),
                          f.project(QStringLiteral("office.rcf"), test::officeProject()),
                          f.project(QStringLiteral("l.rcf"), test::lShapedProject())});
    QCOMPARE(r.exitCode, 0);
    QVERIFY2(r.err.isEmpty(), qPrintable(r.err));
    const QJsonObject doc = CalcFixture::json(r);
    const QJsonArray rooms = doc.value(u"projects").toArray();
    QCOMPARE(rooms.size(), 2);
    QCOMPARE(doc.value(u"failed").toArray().size(), 0);

    // Every field in the print table's order, after file, error and incomplete.
    qsizetype at = 0;
    for (const QString &key : QStringList{u"file"_s, u"error"_s, u"incomplete"_s} + totalsNames()) {
        const qsizetype next = r.out.indexOf(QByteArray("\"" + key.toUtf8() + "\": "), at);
        QVERIFY2(next > at, qPrintable(key));
        at = next;
    }

    const QRegularExpression figure(QStringLiteral(R"(^-?\d+\.\d$)"));
    for (const QJsonValue &room : rooms) {
        const QJsonObject o = room.toObject();
        QVERIFY(o.value(u"error").isNull());
        QCOMPARE(o.value(u"incomplete").toBool(true), false);
        QCOMPARE(o.value(u"gains").toString(), u"Heat Gain (Watts)"_s);
        QCOMPARE(o.value(u"rloads").toString(), u"Heat Load (Watts)"_s);
        QCOMPARE(o.value(u"ratio total").toString(), u"100"_s);
        QCOMPARE(o.value(u"rlratio total").toString(), u"100"_s);
        for (const QString &name : totalsNames()) {
            const QString text = o.value(name).toString();
            if (name.startsWith(u"gain ") || name.startsWith(u"rload ") || (name.contains(u"ratio ") && !name.endsWith(u"total")))
                QVERIFY2(text.isEmpty() || figure.match(text).hasMatch(), qPrintable(name + u": "_s + text));
        }
    }
    const QJsonObject office = rooms[0].toObject();
    QVERIFY(office.value(u"file").toString().endsWith(u"office.rcf"));
    QCOMPARE(office.value(u"gain wall 0").toString(), QString());  // rectangular
    QCOMPARE(office.value(u"ratio wall 0").toString(), QString());
    QVERIFY(!rooms[1].toObject().value(u"gain wall 0").toString().isEmpty());  // L-shaped
    QCOMPARE(office.value(u"Customer Info").toString(), u"Acme Ltd.\n12 Harbour Road"_s);
    QCOMPARE(office.value(u"Project Info").toString(), u"Office 3.14, first floor"_s);

    // The summary lists each room's totals and adds up what they show.
    const QJsonObject summary = doc.value(u"summary").toObject();
    const QJsonArray lines = summary.value(u"rooms").toArray();
    QCOMPARE(lines.size(), 2);
    qint64 gain = 0;
    qint64 load = 0;
    for (int i = 0; i < 2; ++i) {
        const QJsonObject room = rooms[i].toObject();
        const QJsonObject line = lines[i].toObject();
        QCOMPARE(line.value(u"file"), room.value(u"file"));
        QCOMPARE(line.value(u"gain total"), room.value(u"gain total"));
        QCOMPARE(line.value(u"rload total"), room.value(u"rload total"));
        gain += tenths(room.value(u"gain total").toString());
        load += tenths(room.value(u"rload total").toString());
    }
    QCOMPARE(summary.value(u"sum").toObject().value(u"gain total").toString(), sumText(gain));
    QCOMPARE(summary.value(u"sum").toObject().value(u"rload total").toString(), sumText(load));

    // One file: no summary.
    const auto one = f.run({u"--db"_s, f.database(), u"--format=json"_s, f.path(u"office.rcf"_s)});
    QVERIFY(!CalcFixture::json(one).contains(u"summary"));
}

// A stored name the list lacks, or has only in other letter case, selects
// "(none)" (an unknown city the default climate): the same figures as a
// project that names those entries.
void TestCalcTool::namesMissingFromTheDatabaseReportAsNone()
{
    CalcFixture f;
    const auto r = f.run({u"--db"_s, f.database(), u"--format=json"_s,
                          f.project(u"missing.rcf"_s, test::missingNamesProject()),
                          f.project(u"shown.rcf"_s, test::missingNamesAsShown()),
                          f.project(u"office.rcf"_s, test::officeProject())});
    QCOMPARE(r.exitCode, 0);
    const QJsonArray rooms = projects(r);
    QCOMPARE(rooms.size(), 3);
    QCOMPARE(texts(rooms[0]), texts(rooms[1]));
    QVERIFY(texts(rooms[0]) != texts(rooms[2]));
}

// Names the database lacks are told on every output: one warning line
// per project on standard error, "missing" and a note in JSON, the CSV
// notes column; with --strict they fail the run.
void TestCalcTool::namesMissingFromTheDatabaseAreTold()
{
    CalcFixture f;
    const QString missing = f.project(u"missing.rcf"_s, test::missingNamesProject());
    const QString office = f.project(u"office.rcf"_s, test::officeProject());
    const auto r = f.run({u"--db"_s, f.database(), u"--format=json"_s, missing, office});
    QCOMPARE(r.exitCode, 0);
    const QStringList lines = r.err.split(u'\n', Qt::SkipEmptyParts);
    QCOMPARE(lines.size(), 1);
    QVERIFY2(lines[0].startsWith(u"kelvane-calc: "_s) && lines[0].contains(u"missing.rcf: warning: the reference database lacks "_s),
             qPrintable(r.err));
    QVERIFY2(lines[0].contains(u"city \"Atlantis\""_s), qPrintable(r.err));

    const QJsonArray rooms = projects(r);
    QCOMPARE(rooms.size(), 2);
    const QJsonArray names = rooms[0].toObject().value(u"missing").toArray();
    QCOMPARE(names.size(), 4);
    const QJsonObject city = names[3].toObject();
    QCOMPARE(city.value(u"kind").toString(), u"city"_s);
    QCOMPARE(city.value(u"name").toString(), u"Atlantis"_s);
    QCOMPARE(city.value(u"where").toArray(), QJsonArray{u"Climate"_s});
    QCOMPARE(names[2].toObject().value(u"where").toArray(), QJsonArray{u"Aperture 2"_s});
    int missingNotes = 0;
    for (const QJsonValue &note : rooms[0].toObject().value(u"notes").toArray())
        missingNotes += note.toObject().value(u"kind").toString() == u"missing name"_s;
    QCOMPARE(missingNotes, 4);
    QVERIFY(rooms[1].toObject().value(u"missing").toArray().isEmpty());
    const QJsonArray design = rooms[0].toObject().value(u"details").toObject().value(u"design").toArray();
    QVERIFY(design[0].toString().startsWith(u"Climate: Atlantis — not in this database; the Northern Hemisphere "
                                            "default climate was used"_s));

    const auto csv = f.run({u"--db"_s, f.database(), u"--format=csv"_s, u"--sizing"_s, missing});
    QCOMPARE(csv.exitCode, 0);
    QVERIFY(csv.out.contains("City \"\"Atlantis\"\" is not in this database"));

    const auto strict = f.run({u"--db"_s, f.database(), u"--format=csv"_s, u"--strict"_s, office, missing});
    QCOMPARE(strict.exitCode, 1);
    QVERIFY2(strict.err.contains(u"missing.rcf: error: the reference database lacks"_s), qPrintable(strict.err));
    QCOMPARE(f.run({u"--db"_s, f.database(), u"--strict"_s, office}).exitCode, 0);
}

// American units store every value back as shown: a project whose values
// round differs from its stored form in International units but not in
// American ones.
void TestCalcTool::americanUnitsRoundAsTheScreensDo()
{
    CalcFixture f;
    const QString given = f.project(u"given.rcf"_s, test::americanRoundingProject());
    const QString stored = f.project(u"stored.rcf"_s, test::americanRoundingAsStored());

    const auto us = f.run({u"--db"_s, f.database(), u"--units"_s, u"us"_s, u"--format=json"_s, given, stored});
    QCOMPARE(us.exitCode, 0);
    const QJsonArray american = projects(us);
    QCOMPARE(american.size(), 2);
    QCOMPARE(texts(american[0]), texts(american[1]));
    QCOMPARE(american[0].toObject().value(u"gains").toString(), u"Heat Gain (BTU/h)"_s);
    QCOMPARE(american[0].toObject().value(u"rloads").toString(), u"Heat Load (BTU/h)"_s);

    const auto si = f.run({u"--db"_s, f.database(), u"--units=si"_s, u"--format=json"_s, given, stored});
    const QJsonArray international = projects(si);
    QCOMPARE(international.size(), 2);
    QVERIFY(international[0].toObject().value(u"gain total") != international[1].toObject().value(u"gain total"));

}

// The readable report writes numbers as the user's locale does; JSON
// always with a decimal point. Both come from the same figures.
void TestCalcTool::textFollowsTheLocaleJsonNever()
{
    CalcFixture f;
    const QStringList files = {f.project(u"office.rcf"_s, test::officeProject()),
                               f.project(u"l.rcf"_s, test::lShapedProject())};
    const QString german = u"de_DE.UTF-8"_s;
    const auto json = f.run(QStringList{u"--db"_s, f.database(), u"--format=json"_s} + files, german);
    const auto text = f.run(QStringList{u"--db"_s, f.database()} + files, german);
    QCOMPARE(json.exitCode, 0);
    QCOMPARE(text.exitCode, 0);

    const QJsonObject doc = CalcFixture::json(json);
    const QString total = doc.value(u"projects").toArray()[0].toObject().value(u"gain total").toString();
    QVERIFY(total.contains(u'.'));
    const QString out = QString::fromUtf8(text.out);
    QString comma = total;
    comma.replace(u'.', u',');
    QVERIFY2(out.contains(QRegularExpression(u"\\nTotal +"_s + QRegularExpression::escape(comma) + u" +100\\n"_s)),
             qPrintable(out));
    QString sum = doc.value(u"summary").toObject().value(u"sum").toObject().value(u"gain total").toString();
    sum.replace(u'.', u',');
    QVERIFY2(out.contains(QRegularExpression(u"\\nSum +"_s + QRegularExpression::escape(sum) + u" "_s)), qPrintable(out));
}

void TestCalcTool::textShowsBothTablesAndTheSummary()
{
    CalcFixture f;
    const auto r = f.run({u"--db"_s, f.database(), u"--units"_s, u"us"_s,
                          f.project(u"office.rcf"_s, test::officeProject()),
                          f.project(u"bad.rcf"_s, test::outOfRangeProject())});
    QCOMPARE(r.exitCode, 1);
    const QString out = QString::fromUtf8(r.out);
    for (const QString &caption :
         {u"Through Wall 1"_s, u"Through Walls 5 & 6"_s, u"Through Aperture 8"_s, u"From Misc. Sources"_s,
          u"Enclosures (temp. diff.)"_s, u"Fenestration (solar rad.)"_s, u"Maintenance/Internal"_s, u"Safety"_s,
          u"Heat Gain (BTU/h)"_s, u"Heat Load (BTU/h)"_s, u"Ratio (%)"_s})
        QVERIFY2(out.contains(caption), qPrintable(caption));
    QVERIFY(out.contains(u"Customer Info: Acme Ltd.\n               12 Harbour Road\n"_s));
    QVERIFY(out.contains(u"bad.rcf\n"_s));
    QVERIFY(out.contains(u"new default project"_s));
    QVERIFY(out.contains(QRegularExpression(u"\\nSummary\\n=+\\nFile +Heat Gain \\(BTU/h\\) +Heat Load \\(BTU/h\\)\\n"_s)));
    QVERIFY(out.contains(QRegularExpression(u"\\nSum +\\d+\\.\\d +\\d+\\.\\d\\n$"_s)));

    const auto one = f.run({u"--db"_s, f.database(), f.path(u"office.rcf"_s)});
    QVERIFY(!QString::fromUtf8(one.out).contains(u"Summary"_s));
}

void TestCalcTool::csvRowsQuotedWithSum()
{
    CalcFixture f;
    const QString comma = f.project(u"north,south.rcf"_s, test::officeProject());
    const QString quote = f.project(u"say \"hi\".rcf"_s, test::lShapedProject());
    QDir::setCurrent(f.path(QString()));
    const auto r = f.run({u"--db"_s, f.database(), u"--format"_s, u"csv"_s, u"north,south.rcf"_s, u"say \"hi\".rcf"_s});
    QCOMPARE(r.exitCode, 0);
    const QList<QByteArray> lines = r.out.split('\n');
    QCOMPARE(lines.size(), 5);  // header, two rooms, sum, and the end after the last CRLF
    QCOMPARE(lines[0], QByteArray("file,gain total,rload env,rload sol,rload prod,rload resp,rload amb,rload sup,"
                                  "rload safe,rload total\r"));
    QVERIFY(lines[1].startsWith("\"north,south.rcf\","));
    QVERIFY(lines[2].startsWith("\"say \"\"hi\"\".rcf\","));
    QVERIFY(lines[4].isEmpty());

    // Each room row: 9 figures; the sum row adds up every column.
    QList<QList<QByteArray>> rows;
    for (int i = 1; i <= 3; ++i) {
        const QByteArray row = lines[i].chopped(1);
        rows << row.mid(row.lastIndexOf('"') + 1).split(',');
    }
    QCOMPARE(rows[2][0], QByteArray("Sum"));
    for (int c = 1; c <= 9; ++c)
        QCOMPARE(QString::fromLatin1(rows[2][c]), sumText(tenths(QString::fromLatin1(rows[0][c])) + tenths(QString::fromLatin1(rows[1][c]))));
}

void TestCalcTool::freeTextsEscapedAndMadeHarmless()
{
    CalcFixture f;
    const QString file = f.project(u"odd.rcf"_s, test::oddTextsProject());
    const auto json = f.run({u"--db"_s, f.database(), u"--format=json"_s, file});
    QCOMPARE(json.exitCode, 0);
    QVERIFY(json.out.contains("\\u001b[31m"));
    QVERIFY(json.out.contains("5\\u0081\""));
    const QJsonObject room = projects(json)[0].toObject();
    // A no-break space comes back from the box as a plain space.
    QCOMPARE(room.value(u"Customer Info").toString(),
             u"\"Caf\u00e9\" \\ M\u00fcller\tGmbH\n\u001b[31mred \u20ac 5\u0081"_s);
    QCOMPARE(room.value(u"Project Info").toString(), u"line 1\nline 2"_s);

    const auto text = f.run({u"--db"_s, f.database(), file});
    QVERIFY(!text.out.contains('\x1b'));
    QVERIFY(QString::fromUtf8(text.out).contains(u"\ufffd[31mred \u20ac 5\ufffd\n"_s));
}

// A product whose conductivity is not positive cannot be used; the
// figures leave it out and say so.
void TestCalcTool::unusableInputMarkedIncomplete()
{
    test::Fixture db;
    const QString file = db.raw(u"zero.mdb"_s, {
        u"CREATE TABLE isol (name TEXT, thickness INTEGER, htk REAL)"_s,
        u"INSERT INTO isol VALUES ('Rock wool batt 100', 100, 0)"_s,
        u"CREATE TABLE fen (name TEXT, u REAL, shgc REAL)"_s,
        u"CREATE TABLE city (name TEXT, geolat INTEGER, hwtemp INTEGER, hwhum INTEGER)"_s});
    CalcFixture f;
    const QString project = f.project(u"office.rcf"_s, test::officeProject());
    const auto json = f.run({u"--db"_s, file, u"--format=json"_s, project});
    QCOMPARE(json.exitCode, 0);
    QCOMPARE(projects(json)[0].toObject().value(u"incomplete").toBool(), true);
    const auto text = f.run({u"--db"_s, file, project});
    QVERIFY(text.out.contains("Some inputs could not be used"));
}

void TestCalcTool::badProjectFiles_data()
{
    QTest::addColumn<int>("size");        // bytes written, -1 all, -2 a folder, -3 nothing
    QTest::addColumn<int>("layout");
    QTest::addColumn<QString>("message");
    QTest::addColumn<bool>("reported");   // as a new default project
    QTest::newRow("missing") << -3 << 0 << u"No such file or directory"_s << false;
    QTest::newRow("empty") << 0 << 0 << u"holds 0 bytes"_s << false;
    QTest::newRow("one byte short") << 1235 << 0 << u"holds 1235 bytes"_s << false;
    QTest::newRow("folder without projects") << -2 << 0 << u"holds no project files"_s << false;
    QTest::newRow("layout outside its list") << -1 << 2 << u"the value for Configuration (2)"_s << true;
}

// A bad file is named on standard error, the files around it are still
// reported, and the exit status says something failed.
void TestCalcTool::badProjectFiles()
{
    QFETCH(int, size);
    QFETCH(int, layout);
    QFETCH(QString, message);
    QFETCH(bool, reported);
    CalcFixture f;
    ProjectRecord record = test::officeProject();
    record.RoomLayout = static_cast<int16_t>(layout);
    QString bad = f.path(u"bad.rcf"_s);
    if (size == -2)
        QVERIFY(QDir().mkdir(bad));
    else if (size != -3)
        bad = f.project(u"bad.rcf"_s, record, size);
    const QString before = f.project(u"before.rcf"_s, test::officeProject());
    const QString after = f.project(u"after.rcf"_s, test::lShapedProject());
    const QString fresh = f.project(u"new.rcf"_s, defaultProject());

    const auto r = f.run({u"--db"_s, f.database(), u"--format=json"_s, before, bad, after, fresh});
    QCOMPARE(r.exitCode, 1);
    QVERIFY2(r.err.contains(u"bad.rcf: "_s) && r.err.contains(message, Qt::CaseInsensitive), qPrintable(r.err));
    const QJsonObject doc = CalcFixture::json(r);
    const QJsonArray rooms = doc.value(u"projects").toArray();
    QCOMPARE(rooms.size(), reported ? 4 : 3);
    QVERIFY(rooms[0].toObject().value(u"file").toString().endsWith(u"before.rcf"));
    QVERIFY(rooms.last().toObject().value(u"file").toString().endsWith(u"new.rcf"));
    if (reported) {
        const QJsonObject replaced = rooms[1].toObject();
        QVERIFY(replaced.value(u"error").toString().contains(message));
        QCOMPARE(texts(replaced), texts(rooms.last()));
        QCOMPARE(doc.value(u"summary").toObject().value(u"rooms").toArray().size(), 4);
    } else {
        const QJsonArray failed = doc.value(u"failed").toArray();
        QCOMPARE(failed.size(), 1);
        QVERIFY(failed[0].toObject().value(u"file").toString().endsWith(u"bad.rcf"));
        QVERIFY(failed[0].toObject().value(u"error").toString().contains(message, Qt::CaseInsensitive));
        QCOMPARE(doc.value(u"summary").toObject().value(u"rooms").toArray().size(), 3);
    }
}

void TestCalcTool::badCommandLine_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QString>("message");
    QTest::newRow("unknown option") << QStringList{u"--unit"_s, u"us"_s, u"a.rcf"_s} << u"unknown option '--unit'"_s;
    QTest::newRow("unknown short option") << QStringList{u"-x"_s, u"a.rcf"_s} << u"unknown option '-x'"_s;
    QTest::newRow("value missing") << QStringList{u"a.rcf"_s, u"--db"_s} << u"'--db' needs a value"_s;
    QTest::newRow("unknown units") << QStringList{u"--units=metric"_s, u"a.rcf"_s} << u"'metric'"_s;
    QTest::newRow("unknown format") << QStringList{u"--format"_s, u"xml"_s, u"a.rcf"_s} << u"'xml'"_s;
    QTest::newRow("no project") << QStringList{u"--units"_s, u"si"_s} << u"no project file"_s;
}

// Nothing is reported on a command line the tool cannot follow: a mistyped
// option could otherwise give figures in units nobody asked for.
void TestCalcTool::badCommandLine()
{
    QFETCH(QStringList, args);
    QFETCH(QString, message);
    CalcFixture f;
    f.project(u"a.rcf"_s, test::officeProject());
    const auto r = f.run(args);
    QCOMPARE(r.exitCode, 2);
    QVERIFY(r.out.isEmpty());
    QVERIFY2(r.err.contains(message) && r.err.contains(u"--help"_s), qPrintable(r.err));
}

void TestCalcTool::helpNamesEveryOption()
{
    CalcFixture f;
    const auto r = f.run({u"--help"_s});
    QCOMPARE(r.exitCode, 0);
    const QString out = QString::fromUtf8(r.out);
    for (const QString &option : {u"--db FILE"_s, u"--units si|us"_s, u"--format text|csv|json"_s,
                                  u"--pdf OUT.pdf"_s, u"--help"_s, u"Exit status"_s})
        QVERIFY2(out.contains(option), qPrintable(option));
}

void TestCalcTool::unusableDatabase_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("message");
    QTest::newRow("missing") << u"missing"_s << u"Could not find the file"_s;
    QTest::newRow("no city table") << u"no-city"_s << u"table city"_s;
    QTest::newRow("not a database") << u"text"_s << u"not a database"_s;
    QTest::newRow("empty file") << u"empty"_s << u"not a database"_s;
}

void TestCalcTool::unusableDatabase()
{
    QFETCH(QString, kind);
    QFETCH(QString, message);
    test::Fixture db;
    QString file = db.path(u"ref.mdb"_s);
    const test::Rows isol = test::someInsulation();
    const test::Rows fen = test::someFenestration();
    if (kind == u"no-city")
        file = db.reference(u"ref.mdb"_s, &isol, &fen, nullptr);
    if (kind == u"text") {
        QFile t(file);
        QVERIFY(t.open(QIODevice::WriteOnly));
        t.write(QByteArray(4096, 'x'));
    }
    if (kind == u"empty") {
        QFile t(file);
        QVERIFY(t.open(QIODevice::WriteOnly));
    }
    const auto bytes = [](const QString &path) {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(unreadable)");
    };
    const QByteArray before = bytes(file);
    CalcFixture f;
    const auto r = f.run({u"--db"_s, file, f.project(u"a.rcf"_s, test::officeProject())});
    QCOMPARE(bytes(file), before);  // a file that is no database is left as it was
    QCOMPARE(r.exitCode, 2);
    QVERIFY(r.out.isEmpty());
    QVERIFY2(r.err.contains(u"reference database "_s + file) && r.err.contains(message, Qt::CaseInsensitive),
             qPrintable(r.err));
}

// The desktop program holds its reference database for exclusive use
// while it runs; the tool says so instead of a bare lock error.
void TestCalcTool::databaseInUseByTheProgram()
{
    CalcFixture f;
    const auto held = Database::open(f.database(), Database::Mode::Exclusive);
    QVERIFY(held.ok());
    const auto r = f.run({u"--db"_s, f.database(), f.project(u"a.rcf"_s, test::officeProject())});
    QCOMPARE(r.exitCode, 2);
    QVERIFY(r.out.isEmpty());
    QVERIFY2(r.err.contains(f.database()) && r.err.contains(u"in use by another program"_s)
                 && r.err.contains(u"close Kelvane"_s),
             qPrintable(r.err));
}

void TestCalcTool::defaultsFromTheSettings_data()
{
    QTest::addColumn<QString>("databasefile");  // the setting; empty: absent
    QTest::addColumn<QString>("units");
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QString>("sameAsDb");      // the database the report must match
    QTest::addColumn<QString>("header");
    QTest::newRow("nothing stored") << QString() << QString() << QStringList() << u"kelvane.mdb"_s
                                    << u"Heat Gain (Watts)"_s;
    QTest::newRow("north america in us") << u"kelvanena.mdb"_s << u"1"_s << QStringList() << u"kelvanena.mdb"_s
                                         << u"Heat Gain (BTU/h)"_s;
    QTest::newRow("options win") << u"kelvanena.mdb"_s << u"1"_s
                                 << QStringList{u"--units=si"_s, u"--db=kelvane.mdb"_s} << u"kelvane.mdb"_s
                                 << u"Heat Gain (Watts)"_s;
    QTest::newRow("odd units text") << QString() << u"abc"_s << QStringList() << u"kelvane.mdb"_s
                                    << u"Heat Gain (Watts)"_s;
}

// Without --db and --units the tool starts like the program: the database
// the settings name, in the program folder, and the stored unit system.
void TestCalcTool::defaultsFromTheSettings()
{
    QFETCH(QString, databasefile);
    QFETCH(QString, units);
    QFETCH(QStringList, args);
    QFETCH(QString, sameAsDb);
    QFETCH(QString, header);
    CalcFixture f;
    f.runFromHere();
    if (!databasefile.isEmpty())
        f.setting(u"Databasefile"_s, databasefile);
    if (!units.isEmpty())
        f.setting(u"Units"_s, units);
    // A city only the North American set knows.
    ProjectRecord record = test::officeProject();
    record.CityName.assign("Phoenix, AZ");
    const QString project = f.project(u"phoenix.rcf"_s, record);

    const auto r = f.run(args + QStringList{u"--format=json"_s, project});
    QCOMPARE(r.exitCode, 0);
    const QJsonObject room = projects(r)[0].toObject();
    QCOMPARE(room.value(u"gains").toString(), header);
    const auto expected = f.run({u"--db"_s, f.path(sameAsDb), u"--units"_s, header.contains(u"BTU") ? u"us"_s : u"si"_s,
                                 u"--format=json"_s, project});
    QCOMPARE(texts(room), texts(projects(expected)[0]));
}

// Without a display and without a platform chosen, the PDF holds one page
// per reported room, figures as the user's locale prints them.
void TestCalcTool::pdfOnePagePerRoom()
{
    CalcFixture f;
    const QString pdf = f.path(u"report.pdf"_s);
    const QStringList files = {f.project(u"office.rcf"_s, test::officeProject()), f.path(u"missing.rcf"_s),
                               f.project(u"l.rcf"_s, test::lShapedProject())};
    const QString german = u"de_DE.UTF-8"_s;
    const auto r = f.run(QStringList{u"--db"_s, f.database(), u"--format=json"_s, u"--pdf"_s, pdf} + files, german);
    QCOMPARE(r.exitCode, 1);  // the missing file
    QCOMPARE(test::pdfPageCount(pdf), 2);

    const QStringList pages = test::pdfText(pdf).split(u'\f');
    const QJsonArray rooms = projects(r);
    QCOMPARE(rooms.size(), 2);
    for (int i = 0; i < 2; ++i) {
        const QString page = test::squeezed(pages.value(i));
        QString total = rooms[i].toObject().value(u"rload total").toString();
        total.replace(u'.', u',');
        QVERIFY2(page.contains(u"Total "_s + total), qPrintable(page));
        QVERIFY2(page.contains(files[i == 0 ? 0 : 2]), qPrintable(page));
    }
    QVERIFY(pages[0].contains(u"Acme Ltd."_s) && pages[0].contains(u"12 Harbour Road"_s));
}

void TestCalcTool::pdfThatCannotBeWritten()
{
    CalcFixture f;
    const QString pdf = f.path(u"no/such/folder/report.pdf"_s);
    const auto r = f.run({u"--db"_s, f.database(), u"--pdf"_s, pdf, f.project(u"office.rcf"_s, test::officeProject())});
    QCOMPARE(r.exitCode, 1);
    QVERIFY(r.out.contains("Through Wall 1"));
    QVERIFY2(r.err.contains(u"PDF: "_s + pdf), qPrintable(r.err));
    QVERIFY(!QFile::exists(pdf));
}

QTEST_GUILESS_MAIN(TestCalcTool)
#include "tst_calctool.moc"
