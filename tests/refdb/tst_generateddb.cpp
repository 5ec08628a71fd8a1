// The database files the build puts in the program folder: the two
// reference sets hold exactly the rows of their data files, as many as
// the sources document, within the program's ranges; the print database
// holds the report fields and its one record.
//
// The files are copied first: a loaded reference database is locked for
// exclusive use, and other tests may read the same files meanwhile.

#include "common/testbase.h"
#include "engine/loadsummary.h"
#include "refdb/database.h"
#include "refdb/recordset.h"
#include "refdb/referencelist.h"
#include "refdb/schema/schema.h"
#include "shared/text/text.h"
#include "tools/kelvane-mkdb/mkdb.h"
#include "units/units.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>

using namespace kelvane;

namespace {

QString programFile(std::string_view name)
{
    return QDir(qEnvironmentVariable("KELVANE_PROGRAM_DIR")).filePath(qtext(name));
}

QString sourceFolder(const QString &set)
{
    return QDir(qEnvironmentVariable("KELVANE_SOURCE_DIR")).filePath(QStringLiteral("data/refdata/") + set);
}

ReferenceTable referenceTable(const schema::Table &table)
{
    if (&table == &schema::kIsol)
        return ReferenceTable::Isol;
    if (&table == &schema::kFen)
        return ReferenceTable::Fen;
    return ReferenceTable::City;
}

} // namespace

class TestGeneratedDb : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init() { kelvane::test::failOnUnexpectedWarnings(); }
    void initTestCase();
    void referenceFile_data();
    void referenceFile();
    void printFile();

private:
    QString copyOf(std::string_view name);
    QTemporaryDir m_dir;
};

void TestGeneratedDb::initTestCase()
{
    QVERIFY(m_dir.isValid());
    QVERIFY2(!qEnvironmentVariableIsEmpty("KELVANE_PROGRAM_DIR"), "run through ctest");
}

QString TestGeneratedDb::copyOf(std::string_view name)
{
    const QString copy = m_dir.filePath(qtext(name));
    QFile::remove(copy);
    if (!QFile::copy(programFile(name), copy))
        return {};
    QFile(copy).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    return copy;
}

void TestGeneratedDb::referenceFile_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("set");
    QTest::addColumn<int>("isolRows");
    QTest::addColumn<int>("fenRows");
    QTest::addColumn<int>("cityRows");

    // The row counts the data's sources document.
    QTest::newRow("countries of the world") << qtext(schema::kWorldDatabaseFile) << QStringLiteral("world") << 37 << 35
                                            << 883;
    QTest::newRow("usa, canada, mexico") << qtext(schema::kNorthAmericaDatabaseFile) << QStringLiteral("na") << 39
                                         << 35 << 925;
}

void TestGeneratedDb::referenceFile()
{
    QFETCH(QString, file);
    QFETCH(QString, set);
    QFETCH(int, isolRows);
    QFETCH(int, fenRows);
    QFETCH(int, cityRows);

    const QString path = copyOf(file.toStdString());
    QVERIFY2(!path.isEmpty(), qPrintable(programFile(file.toStdString()) + QStringLiteral(" was not built")));
    const QHash<const schema::Table *, int> expectedRows{{&schema::kIsol, isolRows}, {&schema::kFen, fenRows},
                                                         {&schema::kCity, cityRows}};

    for (const schema::Table *table : schema::kReferenceTables) {
        const QString name = qtext(table->name);

        // The program loads it without a complaint.
        ReferenceList list(referenceTable(*table));
        QVERIFY(list.load(path));
        QCOMPARE(list.count(), expectedRows.value(table) + 1);

        // Every value lies within the program's range.
        auto db = Database::open(path, Database::Mode::Exclusive);
        QVERIFY(db);
        for (const schema::Column &column : table->columns) {
            const QString c = schema::quoted(column.name);
            const QString measure = column.type == schema::ColumnType::Text ? QStringLiteral("length(%1)").arg(c) : c;
            auto r = db.value()->exec(QStringLiteral("SELECT min(%1), max(%1), count(*) FROM %2").arg(measure, schema::quoted(table->name)));
            QVERIFY(r);
            QVERIFY(r.value().next());
            QVERIFY2(r.value().value(0).toDouble() >= column.min, qPrintable(name + u'.' + qtext(column.name)));
            QVERIFY2(r.value().value(1).toDouble() <= column.max, qPrintable(name + u'.' + qtext(column.name)));
            QCOMPARE(r.value().value(2).toInt(), expectedRows.value(table));
        }

        // And it holds exactly the rows of its data file, in the file's order.
        const auto data = mkdb::readTable(sourceFolder(set), *table);
        QVERIFY2(data, data ? "" : data.error().text.c_str());
        QCOMPARE(static_cast<int>(data.value().rows.size()), expectedRows.value(table));
        auto records = RecordSet::open(db.value(), name);
        QVERIFY(records);
        RecordSet &rs = *records.value();
        for (const mkdb::CsvRecord &row : data.value().rows) {
            QVERIFY(rs.hasCurrent());
            for (std::size_t i = 0; i < table->columns.size(); ++i) {
                const schema::Column &column = table->columns[i];
                const QString field = qtext(column.name);
                const QString text = row.fields[static_cast<qsizetype>(i)];
                const QVariant stored = rs.value(field);
                const QString where = QStringLiteral("%1 line %2 %3").arg(name).arg(row.line).arg(field);
                switch (column.type) {
                case schema::ColumnType::Text:
                    QCOMPARE(stored.toString(), text);
                    break;
                case schema::ColumnType::Integer:
                    QVERIFY2(stored.typeId() == QMetaType::LongLong && stored.toLongLong() == text.toLongLong(), qPrintable(where));
                    break;
                case schema::ColumnType::Real:
                    QVERIFY2(stored.typeId() == QMetaType::Double && stored.toDouble() == text.toDouble(), qPrintable(where));
                    break;
                }
            }
            QVERIFY(rs.next());
        }
        QVERIFY(rs.isEof());
    }
}

void TestGeneratedDb::printFile()
{
    const QString path = copyOf(schema::kPrintDatabaseFile);
    QVERIFY(!path.isEmpty());
    auto db = Database::open(path, Database::Mode::Shared);
    QVERIFY(db);

    auto columns = db.value()->exec(QStringLiteral("SELECT name, type FROM pragma_table_info('totals') ORDER BY cid"));
    QVERIFY(columns);
    QStringList names;
    while (columns.value().next()) {
        names << columns.value().value(0).toString();
        QCOMPARE(columns.value().value(1).toString(), QStringLiteral("TEXT"));
    }
    QStringList expected;
    for (std::string_view f : schema::kTotalsFields)
        expected << qtext(f);
    QCOMPARE(names.size(), 64);
    QCOMPARE(names, expected);

    // The load summary writes its texts under the same names, in the same order.
    QStringList written;
    for (const TotalsField &f : totalsFields(LoadSummary{}, UnitSystem::International, {}, {}))
        written << qtext(f.name);
    QCOMPARE(written, expected);

    auto set = RecordSet::open(db.value(), QStringLiteral("totals"));
    QVERIFY(set);
    QCOMPARE(set.value()->count(), 1);

    // The program writes its texts into the program folder's record every
    // time it prints or closes, so the record as the build makes it is
    // checked on a fresh file from the same generator.
    const QString fresh = m_dir.filePath(QStringLiteral("fresh-print.mdb"));
    QVERIFY(mkdb::writePrintDatabase(fresh));
    auto freshDb = Database::open(fresh, Database::Mode::Shared);
    QVERIFY(freshDb);
    auto freshSet = RecordSet::open(freshDb.value(), QStringLiteral("totals"));
    QVERIFY(freshSet);
    RecordSet &rs = *freshSet.value();
    QCOMPARE(rs.count(), 1);
    QCOMPARE(rs.value(QStringLiteral("gains")).toString(), QStringLiteral("Heat Gain (Watts)"));
    QCOMPARE(rs.value(QStringLiteral("rloads")).toString(), QStringLiteral("Heat Load (Watts)"));
    QCOMPARE(rs.value(QStringLiteral("gains")).toString(), qtext(gainHeader(UnitSystem::International)));
    for (const QString &field : expected.mid(2)) {
        const QVariant v = rs.value(field);
        QVERIFY2(!v.isNull() && v.toString().isEmpty(), qPrintable(field));
    }
}

QTEST_MAIN(TestGeneratedDb)
#include "tst_generateddb.moc"
