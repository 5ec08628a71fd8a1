#include "report/printtable.h"

#include "refdb/database.h"
#include "refdb/dberror.h"
#include "refdb/recordset.h"

namespace kelvane {

PrintTable::PrintTable() : m_connectError{0, "The print database is not connected."} {}

PrintTable::~PrintTable() = default;

Status PrintTable::connect(const QString &databaseFile)
{
    m_set.reset();
    m_db.reset();
    auto db = Database::open(databaseFile, Database::Mode::Shared);
    if (!db.ok()) {
        m_connectError = db.error();
        return m_connectError;
    }
    auto set = RecordSet::open(db.value(), QString::fromLatin1(kPrintTable));
    if (!set.ok()) {
        m_connectError = set.error();
        return m_connectError;
    }
    m_db = std::move(db.value());
    m_set = std::move(set.value());
    return success();
}

Status PrintTable::noConnection() const { return m_connectError; }

Status PrintTable::update(const ReportFields &texts)
{
    if (!m_set)
        return noConnection();
    if (!m_set->hasCurrent())
        return dbError(DbError::NoCurrentRecord, QStringLiteral("No current record."));
    for (auto it = texts.cbegin(); it != texts.cend(); ++it) {
        if (!m_set->hasField(it.key()))
            return dbError(DbError::FieldMissing,
                           QStringLiteral("The table %1 has no field \"%2\".").arg(QLatin1String(kPrintTable), it.key()));
    }
    for (auto it = texts.cbegin(); it != texts.cend(); ++it) {
        if (const Status set = m_set->setValue(it.key(), it.value()); !set.ok()) {
            m_set->cancelUpdate();
            return set;
        }
    }
    if (const Status written = m_set->update(); !written.ok()) {
        m_set->cancelUpdate();
        return written;
    }
    return success();
}

Result<ReportFields> PrintTable::read()
{
    if (!m_set)
        return noConnection().error();
    // Read afresh from the file, not from what this connection last wrote.
    if (const Status again = m_set->requery(); !again.ok())
        return again.error();
    if (!m_set->hasCurrent())
        return dbError(DbError::NoCurrentRecord, QStringLiteral("No current record."));
    ReportFields fields;
    for (const QString &name : m_set->fieldNames())
        fields.insert(name, m_set->value(name).toString());
    return fields;
}

} // namespace kelvane
