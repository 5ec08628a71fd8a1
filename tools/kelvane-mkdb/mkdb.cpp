#include "tools/kelvane-mkdb/mkdb.h"

#include "refdb/dberror.h"
#include "shared/text/text.h"
#include "units/units.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

#include <filesystem>
#include <functional>

namespace kelvane::mkdb {
namespace {

Error failure(const QString &text)
{
    return Error{0, text.toStdString()};
}

// std::filesystem takes a narrow string in the ANSI code page on Windows;
// going through UTF-8 explicitly keeps every name intact everywhere.
std::filesystem::path fileSystemPath(const QString &name)
{
    const QByteArray utf8 = name.toUtf8();
    return std::u8string(reinterpret_cast<const char8_t *>(utf8.constData()), static_cast<std::size_t>(utf8.size()));
}

Error sqlFailure(const QString &what, const QSqlError &error)
{
    return failure(what + QStringLiteral(": ") + error.text());
}

QString columnProblem(const schema::Column &column, const QString &text)
{
    const QString name = qtext(column.name);
    switch (column.type) {
    case schema::ColumnType::Text: {
        if (text.isEmpty())
            return QStringLiteral("the %1 is empty").arg(name);
        if (text.trimmed() != text)
            return QStringLiteral("the %1 \"%2\" has blanks at its start or end").arg(name, text);
        if (text.size() > column.max)
            return QStringLiteral("the %1 \"%2\" is longer than %3 characters").arg(name, text).arg(column.max);
        if (text.contains(QChar(schema::kForbiddenNameCharacter)))
            return QStringLiteral("the %1 \"%2\" holds an apostrophe").arg(name, text);
        for (QChar c : text) {
            if (c.category() == QChar::Other_Control)
                return QStringLiteral("the %1 \"%2\" holds a control character").arg(name, text);
        }
        return {};
    }
    case schema::ColumnType::Integer: {
        static const QRegularExpression whole(QStringLiteral("^-?[0-9]{1,9}$"));
        if (!whole.match(text).hasMatch())
            return QStringLiteral("%1 \"%2\" is not a whole number").arg(name, text);
        break;
    }
    case schema::ColumnType::Real: {
        static const QRegularExpression decimal(QStringLiteral("^-?[0-9]{1,9}(\\.([0-9]+))?$"));
        const auto m = decimal.match(text);
        if (!m.hasMatch())
            return QStringLiteral("%1 \"%2\" is not a decimal number").arg(name, text);
        if (m.capturedLength(2) > column.decimals)
            return QStringLiteral("%1 \"%2\" has more than %3 decimals").arg(name, text).arg(column.decimals);
        break;
    }
    }
    const double value = text.toDouble();
    if (value < column.min || value > column.max)
        return QStringLiteral("%1 %2 lies outside %3 to %4").arg(name, text).arg(column.min).arg(column.max);
    return {};
}

QVariant typedValue(const schema::Column &column, const QString &text)
{
    bool ok = false;
    if (column.type == schema::ColumnType::Integer) {
        const qlonglong v = text.toLongLong(&ok);
        if (ok)
            return v;
    } else if (column.type == schema::ColumnType::Real) {
        const double v = text.toDouble(&ok);
        if (ok)
            return v;
    }
    return text;
}

// Builds the file under a temporary name and puts it in place at the
// end, so a failed run never leaves a half-written database behind.
Status writeDatabase(const QString &path, const std::function<Status(QSqlDatabase &)> &fill)
{
    const QString temporary = path + QStringLiteral(".part");
    QFile::remove(temporary);
    if (!QDir().mkpath(QFileInfo(path).absolutePath()))
        return failure(QStringLiteral("cannot create the folder of %1").arg(path));

    const QString connection = QStringLiteral("kelvane-mkdb");
    Status result = success();
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection);
        db.setDatabaseName(temporary);
        if (!db.open()) {
            result = sqlFailure(QStringLiteral("cannot create %1").arg(temporary), db.lastError());
        } else {
            QSqlQuery begin(db);
            if (!begin.exec(QStringLiteral("BEGIN")))
                result = sqlFailure(QStringLiteral("BEGIN"), begin.lastError());
            else
                result = fill(db);
            QSqlQuery end(db);
            if (result && !end.exec(QStringLiteral("COMMIT")))
                result = sqlFailure(QStringLiteral("COMMIT"), end.lastError());
            db.close();
        }
    }
    QSqlDatabase::removeDatabase(connection);

    if (result) {
        std::error_code ec;
        std::filesystem::rename(fileSystemPath(temporary), fileSystemPath(path), ec);
        if (ec)
            result = failure(QStringLiteral("cannot rename %1 to %2: %3")
                                 .arg(temporary, path, QString::fromStdString(ec.message())));
    }
    if (!result)
        QFile::remove(temporary);
    return result;
}

Status execute(QSqlDatabase &db, const QString &sql)
{
    QSqlQuery q(db);
    if (!q.exec(sql))
        return sqlFailure(sql, q.lastError());
    return success();
}

} // namespace

QString rowProblem(const schema::Table &table, const QStringList &fields)
{
    if (fields.size() != static_cast<qsizetype>(table.columns.size()))
        return QStringLiteral("%1 fields instead of %2").arg(fields.size()).arg(table.columns.size());
    for (std::size_t i = 0; i < table.columns.size(); ++i) {
        if (QString p = columnProblem(table.columns[i], fields[static_cast<qsizetype>(i)]); !p.isEmpty())
            return p;
    }
    return {};
}

Result<TableData> readTable(const QString &folder, const schema::Table &table)
{
    const QString path = QDir(folder).filePath(qtext(table.name) + QStringLiteral(".csv"));
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return failure(QStringLiteral("%1: cannot read: %2").arg(path, file.errorString()));
    auto records = readCsv(file.readAll());
    if (!records)
        return failure(QStringLiteral("%1:%2: %3").arg(path).arg(records.error().code).arg(errorText(records.error())));

    TableData data{&table, path, {}};
    auto &rows = records.value();
    const QStringList header = schema::columnNames(table);
    if (rows.empty() || rows.front().fields != header)
        return failure(QStringLiteral("%1:1: the first line must be \"%2\"").arg(path, header.join(u',')));

    QHash<QString, int> lineOfName;
    for (std::size_t i = 1; i < rows.size(); ++i) {
        const CsvRecord &row = rows[i];
        if (QString p = rowProblem(table, row.fields); !p.isEmpty())
            return failure(QStringLiteral("%1:%2: %3").arg(path).arg(row.line).arg(p));
        const QString folded = row.fields.front().toLower();
        if (auto it = lineOfName.constFind(folded); it != lineOfName.cend())
            return failure(QStringLiteral("%1:%2: the name \"%3\" is already used on line %4")
                               .arg(path).arg(row.line).arg(row.fields.front()).arg(*it));
        lineOfName.insert(folded, row.line);
        data.rows.push_back(row);
    }
    return data;
}

Status writeReferenceDatabase(const QString &path, const std::vector<TableData> &tables)
{
    return writeDatabase(path, [&](QSqlDatabase &db) -> Status {
        for (const TableData &t : tables) {
            if (Status s = execute(db, schema::createTableStatement(*t.table)); !s)
                return s;
            const QStringList columns = schema::columnNames(*t.table);
            QStringList quotedColumns;
            for (const QString &c : columns)
                quotedColumns << schema::quoted(c);
            QSqlQuery insert(db);
            const QString sql = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                    .arg(schema::quoted(t.table->name), quotedColumns.join(u','),
                                         QStringList(columns.size(), QStringLiteral("?")).join(u','));
            if (!insert.prepare(sql))
                return sqlFailure(sql, insert.lastError());
            for (const CsvRecord &row : t.rows) {
                for (qsizetype i = 0; i < row.fields.size() && i < columns.size(); ++i)
                    insert.bindValue(static_cast<int>(i), typedValue(t.table->columns[static_cast<std::size_t>(i)], row.fields[i]));
                if (!insert.exec())
                    return failure(QStringLiteral("%1:%2: %3").arg(t.source).arg(row.line).arg(insert.lastError().text()));
            }
        }
        return success();
    });
}

Status writePrintDatabase(const QString &path)
{
    return writeDatabase(path, [](QSqlDatabase &db) -> Status {
        if (Status s = execute(db, schema::createTotalsStatement()); !s)
            return s;
        QSqlQuery insert(db);
        const QString sql = QStringLiteral("INSERT INTO %1 (%2, %3) VALUES (?, ?)")
                                .arg(schema::quoted(schema::kTotalsTable), schema::quoted(schema::kTotalsFields[0]),
                                     schema::quoted(schema::kTotalsFields[1]));
        if (!insert.prepare(sql))
            return sqlFailure(sql, insert.lastError());
        insert.addBindValue(qtext(gainHeader(UnitSystem::International)));
        insert.addBindValue(qtext(loadHeader(UnitSystem::International)));
        if (!insert.exec())
            return sqlFailure(sql, insert.lastError());
        return success();
    });
}

} // namespace kelvane::mkdb
