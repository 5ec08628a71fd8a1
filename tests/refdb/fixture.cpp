/*
 * Builds database files in a temporary folder for the reference-database tests. reference() turns
 * rows for the insulation, fenestration and city tables into mkdb table data and writes them with
 * mkdb's writer. raw() runs arbitrary SQL statements against an SQLite file. Both stop the run
 * with qFatal on any failure and return the file's path inside the fixture's folder. Free helpers
 * read a file's bytes and supply three sample rows for each table.
 */
#include "fixture.h"

#include "tools/kelvane-mkdb/mkdb.h"

#include <QFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTest>

namespace kelvane::test {
namespace {

// Wraps the rows for one table under the source name "fixture". Rows are numbered upward from 2 in
// the given order.
mkdb::TableData tableData(const schema::Table &table, const Rows &rows)
{
    mkdb::TableData data{&table, QStringLiteral("fixture"), {}};
    int line = 2;
    for (const QStringList &row : rows)
        data.rows.push_back({line++, row});
    return data;
}

} // namespace

Fixture::Fixture()
{
    // Without a usable temporary folder no fixture file could be written, so the run stops at
    // once.
    if (!m_dir.isValid())
        qFatal("no temporary folder");
}

QString Fixture::path(const QString &fileName) const
{
    return m_dir.filePath(fileName);
}

// A null pointer leaves that table out entirely, so a test can build a database lacking one table.
QString Fixture::reference(const QString &fileName, const Rows *isol, const Rows *fen, const Rows *city) const
{
    std::vector<mkdb::TableData> tables;
    if (isol)
        tables.push_back(tableData(schema::kIsol, *isol));
    if (fen)
        tables.push_back(tableData(schema::kFen, *fen));
    if (city)
        tables.push_back(tableData(schema::kCity, *city));
    const QString file = path(fileName);
    if (Status s = mkdb::writeReferenceDatabase(file, tables); !s)
        qFatal("fixture %s: %s", qPrintable(fileName), s.error().text.c_str());
    return file;
}

QString Fixture::reference(const QString &fileName, const Rows &isol, const Rows &fen, const Rows &city) const
{
    return reference(fileName, &isol, &fen, &city);
}

QString Fixture::raw(const QString &fileName, const QStringList &statements) const
{
    const QString file = path(fileName);
    {
        // The connection lives in its own block, so the QSqlDatabase handle is gone before
        // removeDatabase drops the named connection. Reusing the fixed name lets raw() be called
        // again.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("fixture-raw"));
        db.setDatabaseName(file);
        if (!db.open())
            qFatal("fixture %s: %s", qPrintable(fileName), qPrintable(db.lastError().text()));
        for (const QString &sql : statements) {
            QSqlQuery q(db);
            if (!q.exec(sql))
                qFatal("fixture %s: %s: %s", qPrintable(fileName), qPrintable(sql), qPrintable(q.lastError().text()));
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("fixture-raw"));
    return file;
}

QByteArray fileBytes(const QString &path)
{
    QFile f(path);
    // A file that cannot be opened gives an empty array, the same as an empty file.
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}

// Each row holds a name and two numbers as text, in the column order the insulation table takes.
Rows someInsulation()
{
    return {
        {QStringLiteral("Mineral wool 50"), QStringLiteral("50"), QStringLiteral("0.042")},
        {QStringLiteral("EPS board"), QStringLiteral("100"), QStringLiteral("0.038")},
        {QStringLiteral("cork"), QStringLiteral("30"), QStringLiteral("0.039")},
    };
}

Rows someFenestration()
{
    return {
        {QStringLiteral("Dbl clear, Wd"), QStringLiteral("2.839"), QStringLiteral("0.560")},
        {QStringLiteral("Almost opaque"), QStringLiteral("1.500"), QStringLiteral("0.005")},
        {QStringLiteral("Just enough"), QStringLiteral("1.500"), QStringLiteral("0.010")},
    };
}

Rows someCities()
{
    return {
        {QStringLiteral("Zagreb, Croatia"), QStringLiteral("46"), QStringLiteral("31"), QStringLiteral("41")},
        {QStringLiteral("Abidjan, Ivory Coast"), QStringLiteral("5"), QStringLiteral("32"), QStringLiteral("67")},
        {QStringLiteral("Perth, Australia"), QStringLiteral("-32"), QStringLiteral("38"), QStringLiteral("22")},
    };
}

} // namespace kelvane::test
