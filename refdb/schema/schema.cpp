#include "refdb/schema/schema.h"

#include "shared/text/text.h"

#include <QLocale>

namespace kelvane::schema {
namespace {

QString sqlNumber(double value)
{
    // The shortest text that reads back as the same double, so a CHECK
    // bound equals the value a data file or an editor writes.
    return QString::number(value, 'g', QLocale::FloatingPointShortest);
}

QString typeName(ColumnType type)
{
    switch (type) {
    case ColumnType::Text:
        return QStringLiteral("TEXT");
    case ColumnType::Integer:
        return QStringLiteral("INTEGER");
    case ColumnType::Real:
        return QStringLiteral("REAL");
    }
    return {};
}

QString columnDefinition(const Column &column)
{
    const QString name = quoted(column.name);
    QString def = name + u' ' + typeName(column.type) + QStringLiteral(" NOT NULL");
    if (column.name == kNameColumn) {
        // The name identifies a record; "wool" beside "Wool" would make a
        // lookup ambiguous.
        def += QStringLiteral(" UNIQUE COLLATE NOCASE CHECK (length(%1) BETWEEN %2 AND %3)")
                   .arg(name, sqlNumber(column.min), sqlNumber(column.max));
    } else {
        def += QStringLiteral(" CHECK (%1 BETWEEN %2 AND %3)").arg(name, sqlNumber(column.min), sqlNumber(column.max));
    }
    return def;
}

} // namespace

QString quoted(const QString &identifier)
{
    QString id = identifier;
    id.replace(u'"', QStringLiteral("\"\""));
    return u'"' + id + u'"';
}

QString quoted(std::string_view identifier)
{
    return quoted(qtext(identifier));
}

QString createTableStatement(const Table &table)
{
    QStringList defs;
    for (const Column &column : table.columns)
        defs << columnDefinition(column);
    return QStringLiteral("CREATE TABLE %1 (%2)").arg(quoted(table.name), defs.join(QStringLiteral(", ")));
}

QString createTotalsStatement()
{
    QStringList defs;
    for (std::string_view field : kTotalsFields)
        defs << quoted(field) + QStringLiteral(" TEXT DEFAULT ''");
    return QStringLiteral("CREATE TABLE %1 (%2)").arg(quoted(kTotalsTable), defs.join(QStringLiteral(", ")));
}

QStringList columnNames(const Table &table)
{
    QStringList names;
    for (const Column &column : table.columns)
        names << qtext(column.name);
    return names;
}

} // namespace kelvane::schema
