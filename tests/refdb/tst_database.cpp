// The database layer: opening (and never creating) files, one connection
// per file, the exclusive lock, transactions, and the record set the
// editors and the print table work through.

#include "fixture.h"

#include "common/testbase.h"
#include "refdb/database.h"
#include "refdb/dberror.h"
#include "refdb/recordset.h"
#include "shared/text/text.h"
#include "tools/kelvane-mkdb/mkdb.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSqlDatabase>
#include <QTest>

using namespace kelvane;
using namespace kelvane::test;

namespace {

// Opens `path` in the given mode, Exclusive unless told otherwise. On failure it logs the error's
// text and returns nullptr, so the caller's QVERIFY fails with the reason already in the log.
std::shared_ptr<Database> openOrFail(const QString &path, Database::Mode mode = Database::Mode::Exclusive)
{
    auto db = Database::open(path, mode);
    if (!db)
        qWarning("open %s: %s", qPrintable(path), db.error().text.c_str());
    return db ? db.value() : nullptr;
}

// Opens a record set on `table` and moves the set out of the result. On failure it logs the
// error's text and returns nullptr, the same way openOrFail does.
std::unique_ptr<RecordSet> recordSet(const std::shared_ptr<Database> &db, const QString &table)
{
    auto rs = RecordSet::open(db, table);
    if (!rs)
        qWarning("record set %s: %s", qPrintable(table), rs.error().text.c_str());
    return rs ? std::move(rs.value()) : nullptr;
}

// Walks the set from first() until isEof() and collects each record's name. It leaves the set past
// its end, so a caller that wants a current record afterwards must move first.
QStringList names(RecordSet &set)
{
    QStringList out;
    for (set.first(); !set.isEof(); set.next())
        out << set.value(QStringLiteral("name")).toString();
    return out;
}

// Another program trying to read `table` of `path`: its output and
// whether it succeeded.
std::pair<bool, QString> otherProgramReads(const QString &path, const QString &table)
{
    // Starts the separate probe program, whose path the build supplies as KELVANE_LOCKPROBE, with
    // the file and the table as its two arguments.
    QProcess probe;
    probe.start(QStringLiteral(KELVANE_LOCKPROBE), {path, table});
    // A probe that takes longer than ten seconds counts as a failed read rather than hanging the
    // test.
    if (!probe.waitForFinished(10000))
        return {false, QStringLiteral("probe did not finish")};
    // A read succeeds only on a normal exit with code 0. The output is trimmed so that a printed
    // count such as "3\n" compares equal to "3".
    return {probe.exitStatus() == QProcess::NormalExit && probe.exitCode() == 0,
            QString::fromUtf8(probe.readAllStandardOutput()).trimmed()};
}

} // namespace

// Each slot opens its own file in the shared fixture folder. Data-driven slots run once per row of
// their _data function.
class TestDatabase : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // A Qt Sql warning (a connection still in use when removed, a query
    // on a closed database) is a fault of the layer.
    void init() { failOnUnexpectedWarnings(); }
    void openRefusesWhatIsNoDatabase_data();
    void openRefusesWhatIsNoDatabase();
    void oneConnectionPerFile();
    void exclusiveFileLocksOutOtherPrograms();
    void sharedFileStaysOpenToOtherPrograms();
    void fieldNamesAndMissingTable();
    void navigation();
    void emptyTable();
    void duplicateNameRefused_data();
    void duplicateNameRefused();
    void updateWritesChangedFieldsOnly();
    void addAndRemove();
    void findBindsTheValue_data();
    void findBindsTheValue();
    void rollbackLeavesFileUnchanged();
    void commitKeepsChanges();
    void transactionsDoNotNest();
    void printTableRoundTrip();

private:
    // One temporary folder for the whole test object, so every test and every data row needs a
    // file name of its own.
    Fixture m_fixture;
};

// Puts four kinds of non-database on disk before the rows that refer to them: a text file, a
// folder with a database's extension, an empty file and a truncated header.
void TestDatabase::openRefusesWhatIsNoDatabase_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<int>("code");

    QFile text(m_fixture.path(QStringLiteral("notes.txt")));
    QVERIFY(text.open(QIODevice::WriteOnly));
    text.write("These are no records, only words, long enough to fill a header page of a database.\n");
    text.close();
    QDir(m_fixture.path({})).mkdir(QStringLiteral("folder.mdb"));
    QFile empty(m_fixture.path(QStringLiteral("empty.mdb")));
    QVERIFY(empty.open(QIODevice::WriteOnly));
    empty.close();
    QFile header(m_fixture.path(QStringLiteral("header-only.mdb")));
    QVERIFY(header.open(QIODevice::WriteOnly));
    // Exactly the 16 bytes of SQLite's header string, including its closing NUL, with nothing
    // after it. A real header is 100 bytes, so this file is cut short.
    header.write(QByteArray("SQLite format 3", 16));  // a header cut short
    header.close();

    QTest::newRow("missing file") << m_fixture.path(QStringLiteral("missing.mdb")) << DbError::FileMissing;
    QTest::newRow("missing folder") << m_fixture.path(QStringLiteral("nowhere/kelvane.mdb")) << DbError::FileMissing;
    // A null path is reported like a file that does not exist.
    QTest::newRow("empty path") << QString() << DbError::FileMissing;
    QTest::newRow("a folder") << m_fixture.path(QStringLiteral("folder.mdb")) << DbError::NotAFile;
    QTest::newRow("a text file") << m_fixture.path(QStringLiteral("notes.txt")) << DbError::NotADatabase;
    // SQLite takes an empty file for an empty database and writes a
    // header into it; ours is no reference database and stays as it was.
    QTest::newRow("an empty file") << m_fixture.path(QStringLiteral("empty.mdb")) << DbError::NotADatabase;
    QTest::newRow("a header cut short") << m_fixture.path(QStringLiteral("header-only.mdb")) << DbError::NotADatabase;
}

void TestDatabase::openRefusesWhatIsNoDatabase()
{
    QFETCH(QString, path);
    QFETCH(int, code);
    // Whether the path existed before, so the test can show that a refused open creates nothing.
    const bool existed = QFileInfo::exists(path);
    // Reads the whole file, or gives an empty array for an empty path or a file that can't be
    // opened. The later comparison covers every row this way, including the missing ones.
    const auto bytes = [&] {
        QFile f(path);
        return !path.isEmpty() && f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    };
    const QByteArray before = bytes();

    // Both modes must refuse, with the row's code and a non-empty text.
    for (auto mode : {Database::Mode::Exclusive, Database::Mode::Shared}) {
        auto db = Database::open(path, mode);
        QVERIFY(!db);
        QCOMPARE(db.error().code, code);
        QVERIFY(!db.error().text.empty());
    }
    QCOMPARE(QFileInfo::exists(path), existed);  // nothing created
    QCOMPARE(bytes(), before);                   // nor written
    // A refused open must leave no Qt Sql connection registered behind it.
    QVERIFY(QSqlDatabase::connectionNames().isEmpty());
}

void TestDatabase::oneConnectionPerFile()
{
    // someInsulation() gives three rows. This file is reopened at the end of the test.
    const QString path = m_fixture.reference(QStringLiteral("one.mdb"), someInsulation());
    {
        auto a = openOrFail(path);
        // The same file under another spelling, "./one.mdb" and in Shared mode, must give back the
        // very same Database object.
        auto b = openOrFail(QDir(m_fixture.path({})).filePath(QStringLiteral("./one.mdb")), Database::Mode::Shared);
        QVERIFY(a && b);
        QCOMPARE(a.get(), b.get());
        QCOMPARE(b->mode(), Database::Mode::Exclusive);  // the first opening decides
        QCOMPARE(QSqlDatabase::connectionNames().size(), 1);
    }
    // Once `a` and `b` both go out of scope, the connection is gone. A later open of the same path
    // makes a new one.
    QVERIFY(QSqlDatabase::connectionNames().isEmpty());  // closed with its last holder
    auto again = openOrFail(path);
    QVERIFY(again);
    QVERIFY(recordSet(again, QStringLiteral("isol")));
}

void TestDatabase::exclusiveFileLocksOutOtherPrograms()
{
    // An exclusive opening must keep the probe from reading. The probe uses a busy timeout of 0,
    // so it fails at once instead of waiting for the lock.
    const QString path = m_fixture.reference(QStringLiteral("locked.mdb"), someInsulation());
    {
        auto db = openOrFail(path);
        QVERIFY(db);
        auto [read, output] = otherProgramReads(path, QStringLiteral("isol"));
        QVERIFY2(!read, qPrintable(output));
        // The probe prints SQLite's error text on failure, and that text names the lock.
        QVERIFY2(output.contains(QLatin1String("locked")), qPrintable(output));
    }
    // With the holder released, the probe reads the table's three rows.
    auto [read, output] = otherProgramReads(path, QStringLiteral("isol"));
    QVERIFY2(read, qPrintable(output));
    QCOMPARE(output, QStringLiteral("3"));
}

// A shared opening, with a record set still held, lets the probe count the print table's one
// record.
void TestDatabase::sharedFileStaysOpenToOtherPrograms()
{
    const QString path = m_fixture.path(QStringLiteral("print.mdb"));
    QVERIFY(mkdb::writePrintDatabase(path));
    auto db = openOrFail(path, Database::Mode::Shared);
    auto set = recordSet(db, QStringLiteral("totals"));
    QVERIFY(set);
    auto [read, output] = otherProgramReads(path, QStringLiteral("totals"));
    QVERIFY2(read, qPrintable(output));
    QCOMPARE(output, QStringLiteral("1"));
}

void TestDatabase::fieldNamesAndMissingTable()
{
    const Rows fen = someFenestration();
    // Only the fenestration table is written, so the file has no isol table.
    auto db = openOrFail(m_fixture.reference(QStringLiteral("fields.mdb"), nullptr, &fen, nullptr));
    QVERIFY(db);
    const auto missing = db->fieldNames(QStringLiteral("isol"));
    QVERIFY(!missing);
    QCOMPARE(missing.error().code, DbError::TableMissing);
    QCOMPARE(RecordSet::open(db, QStringLiteral("isol")).error().code, DbError::TableMissing);

    auto other = openOrFail(m_fixture.reference(QStringLiteral("fields2.mdb"), someInsulation()));
    QVERIFY(other);
    const QStringList expected{QStringLiteral("name"), QStringLiteral("thickness"), QStringLiteral("htk")};
    QCOMPARE(other->fieldNames(QStringLiteral("isol")).value(), expected);
    // The table name given in another case still finds the table and its three fields.
    QCOMPARE(other->fieldNames(QStringLiteral("ISOL")).value(), expected);  // SQLite's names ignore case
}

// Walks the three insulation rows in table order: "Mineral wool 50", then "EPS board", then
// "cork".
void TestDatabase::navigation()
{
    auto db = openOrFail(m_fixture.reference(QStringLiteral("nav.mdb"), someInsulation()));
    auto set = recordSet(db, QStringLiteral("isol"));
    QVERIFY(set);

    // Table order, not sorted: the order the records were written in.
    QCOMPARE(set->count(), 3);
    QCOMPARE(set->position(), 0);
    QCOMPARE(set->value(QStringLiteral("name")).toString(), QStringLiteral("Mineral wool 50"));
    QCOMPARE(set->value(QStringLiteral("THICKNESS")).toInt(), 50);  // fields by name, any case
    QVERIFY(!set->value(QStringLiteral("colour")).isValid());

    // From the last record, next() succeeds and moves past the end. A second next() is refused
    // because there is no current record.
    QVERIFY(set->last());
    QCOMPARE(set->value(QStringLiteral("name")).toString(), QStringLiteral("cork"));
    QVERIFY(set->next());
    QVERIFY(set->isEof() && !set->isBof() && !set->hasCurrent());
    QVERIFY(!set->value(QStringLiteral("name")).isValid());
    QCOMPARE(set->next().error().code, DbError::NoCurrentRecord);

    // previous() from the first record moves before the start. A second previous() is refused.
    // next() from there comes back to position 0.
    QVERIFY(set->first());
    QVERIFY(set->previous());
    QVERIFY(set->isBof() && !set->isEof());
    QCOMPARE(set->previous().error().code, DbError::NoCurrentRecord);
    QVERIFY(set->next());
    QCOMPARE(set->position(), 0);

    // The bookmark is taken at position 1, "EPS board". moveTo() returns there from the last
    // record.
    QVERIFY(set->next());
    const auto mark = set->bookmark();
    QVERIFY(mark);
    QVERIFY(set->last());
    QVERIFY(set->moveTo(*mark));
    QCOMPARE(set->value(QStringLiteral("name")).toString(), QStringLiteral("EPS board"));
}

// A file with every table but no rows. first() and last() still succeed on an empty set, but there
// is no bookmark, and remove() and update() are refused.
void TestDatabase::emptyTable()
{
    auto db = openOrFail(m_fixture.reference(QStringLiteral("empty.mdb")));
    auto set = recordSet(db, QStringLiteral("city"));
    QVERIFY(set);
    QCOMPARE(set->count(), 0);
    QVERIFY(set->isBof() && set->isEof() && !set->hasCurrent());
    QVERIFY(set->first());
    QVERIFY(set->last());
    QVERIFY(!set->bookmark());
    QCOMPARE(set->remove().error().code, DbError::NoCurrentRecord);
    QCOMPARE(set->update().error().code, DbError::NoCurrentRecord);
}

// The insulation rows already hold "cork". A new record and a renamed first record ("Mineral wool
// 50") must both be refused, whatever the case of the spelling.
void TestDatabase::duplicateNameRefused_data()
{
    QTest::addColumn<bool>("adding");
    QTest::addColumn<QString>("name");

    QTest::newRow("new record, same spelling") << true << QStringLiteral("cork");
    QTest::newRow("new record, other case") << true << QStringLiteral("CORK");
    QTest::newRow("renamed record, same spelling") << false << QStringLiteral("cork");
    QTest::newRow("renamed record, other case") << false << QStringLiteral("Cork");
}

void TestDatabase::duplicateNameRefused()
{
    QFETCH(bool, adding);
    QFETCH(QString, name);

    // The file name carries the data tag, with spaces turned into underscores, so that each row
    // gets a fresh file in the shared folder.
    auto db = openOrFail(m_fixture.reference(QStringLiteral("dup-%1.mdb").arg(QString::fromLatin1(QTest::currentDataTag())).replace(u' ', u'_'),
                                             someInsulation()));
    auto set = recordSet(db, QStringLiteral("isol"));
    QVERIFY(set);
    // A new record gets a valid thickness and conductivity, so that the name is the only thing
    // wrong with it.
    if (adding) {
        QVERIFY(set->addNew());
        QVERIFY(set->setValue(QStringLiteral("thickness"), 25));
        QVERIFY(set->setValue(QStringLiteral("htk"), 0.001));
    }
    QVERIFY(set->setValue(QStringLiteral("name"), name));

    const Status refused = set->update();
    QVERIFY(!refused);
    QCOMPARE(refused.error().code, DbError::DuplicateName);
    QVERIFY(isDuplicateName(refused.error()));

    // The user's values stay for a correction, and the retry goes through.
    QCOMPARE(set->value(QStringLiteral("name")).toString(), name);
    // The refusal keeps the set in its mode: still adding a new record, or still editing the
    // current one.
    QCOMPARE(set->isAdding(), adding);
    QVERIFY(set->setValue(QStringLiteral("name"), QStringLiteral("Cork granulate")));
    QVERIFY(set->update());
    // Adding ends with 3 + 1 = 4 records. Renaming keeps the 3.
    QCOMPARE(set->count(), adding ? 4 : 3);
    QCOMPARE(set->value(QStringLiteral("name")).toString(), QStringLiteral("Cork granulate"));
}

// The row is written with raw SQL so that its conductivity, 0.01437, has more digits than the
// reference writer would use.
void TestDatabase::updateWritesChangedFieldsOnly()
{
    // A conductivity with more digits than an editor shows: saving another
    // field must not round it to the editor's three decimals.
    const QString path = m_fixture.raw(QStringLiteral("precise.mdb"),
                                       {schema::createTableStatement(schema::kIsol),
                                        QStringLiteral("INSERT INTO isol VALUES ('Aerogel', 25, 0.01437)")});
    auto db = openOrFail(path);
    auto set = recordSet(db, QStringLiteral("isol"));
    QVERIFY(set);
    QVERIFY(set->setValue(QStringLiteral("thickness"), 30));
    // Modification is tracked per field. Only the edited thickness is marked, so update() can
    // write that field alone.
    QVERIFY(set->isModified(QStringLiteral("thickness")));
    QVERIFY(!set->isModified(QStringLiteral("htk")));
    QCOMPARE(set->value(QStringLiteral("thickness")).toInt(), 30);  // the edit, before it is saved
    QVERIFY(set->update());
    QVERIFY(!set->isModified());
    // requery() reads the record back from the file, so the two comparisons below check what was
    // stored, not what the edit buffer holds.
    QVERIFY(set->requery());
    QCOMPARE(set->value(QStringLiteral("thickness")).toInt(), 30);
    QCOMPARE(set->value(QStringLiteral("htk")).toDouble(), 0.01437);

    QVERIFY(set->setValue(QStringLiteral("thickness"), 40));
    // cancelUpdate() drops the pending 40. The value read is the saved 30 again.
    set->cancelUpdate();
    QCOMPARE(set->value(QStringLiteral("thickness")).toInt(), 30);
    // A range refusal must be reported as something other than a duplicate name. That difference
    // is what isDuplicateName tells apart.
    QVERIFY(set->setValue(QStringLiteral("thickness"), 5));  // below the table's range
    const Status refused = set->update();
    QVERIFY(!refused);
    QVERIFY(!isDuplicateName(refused.error()));
}

void TestDatabase::addAndRemove()
{
    auto db = openOrFail(m_fixture.reference(QStringLiteral("change.mdb"), someInsulation()));
    auto set = recordSet(db, QStringLiteral("isol"));
    QVERIFY(set);

    // A new record is inserted at the end of the table order and becomes current.
    QVERIFY(set->first());
    // A bookmark on the first record, "Mineral wool 50". It is used after records around it are
    // added and removed.
    const auto firstMark = *set->bookmark();
    QVERIFY(set->addNew());
    QVERIFY(set->isAdding() && set->hasCurrent());
    // A fresh record's name reads either as invalid or as null, and the test accepts both.
    QVERIFY(!set->value(QStringLiteral("name")).isValid() || set->value(QStringLiteral("name")).isNull());
    QVERIFY(set->setValue(QStringLiteral("name"), QStringLiteral("Untitled")));
    QVERIFY(set->setValue(QStringLiteral("thickness"), 25));
    QVERIFY(set->setValue(QStringLiteral("htk"), 0.002));
    QVERIFY(set->update());
    QCOMPARE(set->count(), 4);
    // The new record is appended: count 4, and the set sits at position 3.
    QCOMPARE(set->position(), 3);
    QCOMPARE(names(*set).last(), QStringLiteral("Untitled"));

    // Removing moves nowhere: next() reaches the record that followed.
    QVERIFY(set->moveTo(firstMark));
    QVERIFY(set->next());
    QVERIFY(set->remove());
    QVERIFY(!set->hasCurrent());
    QCOMPARE(set->count(), 3);
    // next() after the removal reaches "cork", the record that followed the removed one.
    QVERIFY(set->next());
    QCOMPARE(set->value(QStringLiteral("name")).toString(), QStringLiteral("cork"));
    QVERIFY(set->moveTo(firstMark));  // bookmarks survive changes around them

    // Removing the last record: next() passes the end, and the set can go back to the new last.
    QVERIFY(set->last());
    QVERIFY(set->remove());
    QVERIFY(set->next());
    QVERIFY(set->isEof());
    QVERIFY(set->last());
    QCOMPARE(set->value(QStringLiteral("name")).toString(), QStringLiteral("cork"));
    QCOMPARE(names(*set), (QStringList{QStringLiteral("Mineral wool 50"), QStringLiteral("cork")}));
}

// Names with quotes, SQL fragments, LIKE wildcards and a backslash. Each one must be matched
// literally, as a bound value.
void TestDatabase::findBindsTheValue_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("apostrophes") << QStringLiteral("O'Brien's board");
    QTest::newRow("criterion breaker") << QStringLiteral("x' OR name LIKE '%");
    QTest::newRow("statement breaker") << QStringLiteral("x';DROP TABLE isol--");
    QTest::newRow("wildcards") << QStringLiteral("50% _foam_");
    QTest::newRow("double quotes") << QStringLiteral("\"quoted\" \\ name");
}

void TestDatabase::findBindsTheValue()
{
    QFETCH(QString, name);
    Rows rows = someInsulation();
    // The odd name gets thickness 60, so the hit can be told apart. A "Last" row follows it, so
    // the match is not simply the final record.
    rows.push_back({name, QStringLiteral("60"), QStringLiteral("0.030")});
    rows.push_back({QStringLiteral("Last"), QStringLiteral("70"), QStringLiteral("0.031")});
    auto db = openOrFail(m_fixture.reference(QStringLiteral("find-%1.mdb").arg(QString::fromLatin1(QTest::currentDataTag())).replace(u' ', u'_'), rows));
    auto set = recordSet(db, QStringLiteral("isol"));
    QVERIFY(set);

    // The outer result reports an error. value() reports whether a record was found.
    const auto found = set->findFirst(QStringLiteral("name"), name);
    QVERIFY(found);
    QVERIFY(found.value());
    QCOMPARE(set->value(QStringLiteral("name")).toString(), name);
    QCOMPARE(set->value(QStringLiteral("thickness")).toInt(), 60);

    // A miss leaves the position alone.
    QVERIFY(set->first());
    // Searching for the name plus "x" finds nothing. The set stays at position 0 among the 3 + 2 =
    // 5 records.
    const auto missed = set->findFirst(QStringLiteral("name"), name + QStringLiteral("x"));
    QVERIFY(missed);
    QVERIFY(!missed.value());
    QCOMPARE(set->position(), 0);
    QCOMPARE(set->count(), 5);

    // The Find dialog's test: part of the name, without regard to case.
    const auto contains = set->findFirst(QStringLiteral("name"), [](const QVariant &v) {
        return v.toString().contains(QLatin1String("WOOL"), Qt::CaseInsensitive);
    });
    QVERIFY(contains && contains.value());
    QCOMPARE(set->value(QStringLiteral("name")).toString(), QStringLiteral("Mineral wool 50"));
}

void TestDatabase::rollbackLeavesFileUnchanged()
{
    // All three tables are filled, and the file's bytes are taken before the database is opened.
    const QString path = m_fixture.reference(QStringLiteral("rollback.mdb"), someInsulation(), someFenestration(), someCities());
    const QByteArray before = fileBytes(path);
    {
        auto db = openOrFail(path);
        auto set = recordSet(db, QStringLiteral("city"));
        QVERIFY(set);
        QVERIFY(db->beginTransaction());
        QVERIFY(db->inTransaction());
        QVERIFY(set->addNew());
        QVERIFY(set->setValue(QStringLiteral("name"), QStringLiteral("Oslo, Norway")));
        QVERIFY(set->setValue(QStringLiteral("geolat"), 60));
        QVERIFY(set->setValue(QStringLiteral("hwtemp"), 26));
        QVERIFY(set->setValue(QStringLiteral("hwhum"), 50));
        QVERIFY(set->update());
        // Inside the transaction: a new city is added, the first city is renamed to "Zagreb", and
        // the second city, Abidjan, is removed.
        QVERIFY(set->first());
        QVERIFY(set->setValue(QStringLiteral("name"), QStringLiteral("Zagreb")));
        QVERIFY(set->update());
        QVERIFY(set->next());
        QVERIFY(set->remove());
        QVERIFY(db->rollback());
        QVERIFY(!db->inTransaction());
        // After rollback() the set is reread from the file. It shows the three original cities
        // under their original names.
        QVERIFY(set->requery());
        QCOMPARE(names(*set), (QStringList{QStringLiteral("Zagreb, Croatia"), QStringLiteral("Abidjan, Ivory Coast"),
                                           QStringLiteral("Perth, Australia")}));
    }
    // Once the connection is gone, the file is byte for byte what it was before.
    QCOMPARE(fileBytes(path), before);
}

void TestDatabase::commitKeepsChanges()
{
    const QString path = m_fixture.reference(QStringLiteral("commit.mdb"), someInsulation());
    {
        auto db = openOrFail(path);
        auto set = recordSet(db, QStringLiteral("isol"));
        QVERIFY(db->beginTransaction());
        // A freshly opened set stands on its first record, so this removes "Mineral wool 50". The
        // commit keeps the removal after the file is reopened.
        QVERIFY(set->remove());
        QVERIFY(db->commit());
    }
    auto db = openOrFail(path);
    auto set = recordSet(db, QStringLiteral("isol"));
    QCOMPARE(names(*set), (QStringList{QStringLiteral("EPS board"), QStringLiteral("cork")}));
}

void TestDatabase::transactionsDoNotNest()
{
    auto db = openOrFail(m_fixture.reference(QStringLiteral("nest.mdb"), someInsulation()));
    // Committing or rolling back with no open transaction is refused with TransactionState.
    QCOMPARE(db->commit().error().code, DbError::TransactionState);
    QCOMPARE(db->rollback().error().code, DbError::TransactionState);
    QVERIFY(db->beginTransaction());
    // A second beginTransaction() is refused. The commit that follows shows the first transaction
    // stayed open.
    QCOMPARE(db->beginTransaction().error().code, DbError::TransactionState);
    QVERIFY(db->commit());
}

void TestDatabase::printTableRoundTrip()
{
    // The Report screen's update: every field of the one record, written
    // through a shared connection, reads back as written.
    const QString path = m_fixture.path(QStringLiteral("kelvprint.mdb"));
    QVERIFY(mkdb::writePrintDatabase(path));
    {
        auto db = openOrFail(path, Database::Mode::Shared);
        auto set = recordSet(db, QStringLiteral("totals"));
        // The print file has one record, and it is current as soon as the set is opened.
        QVERIFY(set && set->hasCurrent());
        for (std::string_view field : schema::kTotalsFields)
            QVERIFY(set->setValue(qtext(field), QStringLiteral("%1 ünits").arg(qtext(field))));
        // A null QString is stored as an empty text. The read-back further down checks that it is
        // not null.
        QVERIFY(set->setValue(QStringLiteral("Project Info"), QString()));  // an empty box: an empty text, not NULL
        QVERIFY(set->update());
    }
    auto db = openOrFail(path, Database::Mode::Shared);
    auto set = recordSet(db, QStringLiteral("totals"));
    QCOMPARE(set->count(), 1);
    QCOMPARE(set->value(QStringLiteral("gain wall 0")).toString(), QStringLiteral("gain wall 0 ünits"));
    const QVariant info = set->value(QStringLiteral("Project Info"));
    QVERIFY(!info.isNull());
    QCOMPARE(info.toString(), QString());
}

QTEST_GUILESS_MAIN(TestDatabase)
#include "tst_database.moc"
