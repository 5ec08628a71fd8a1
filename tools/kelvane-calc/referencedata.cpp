#include "tools/kelvane-calc/referencedata.h"

#include "refdb/database.h"
#include "refdb/dberror.h"

#include <QDir>

namespace kelvane::calc {
namespace {

Error databaseError(const QString &file, const QString &text)
{
    return Error{0, QStringLiteral("reference database %1: %2").arg(QDir::toNativeSeparators(file), text).toStdString()};
}

} // namespace

ReferenceData::ReferenceData(std::shared_ptr<Database> db) : m_db(std::move(db)) {}

ReferenceData::~ReferenceData() = default;

Result<std::unique_ptr<ReferenceData>> ReferenceData::open(const QString &databaseFile)
{
    auto db = Database::open(databaseFile, Database::Mode::Exclusive);
    if (!db) {
        QString text = errorText(db.error());
        if (db.error().code == DbError::Busy)
            text += QStringLiteral(" Kelvane keeps its reference database locked while it runs: close Kelvane, "
                                   "or give a copy of the database with --db.");
        return databaseError(databaseFile, text);
    }

    std::unique_ptr<ReferenceData> data(new ReferenceData(db.value()));
    for (ReferenceList *list : {&data->m_isol, &data->m_fen, &data->m_city}) {
        const Status loaded = list->load(databaseFile);
        if (!loaded) {
            const QString reason = errorText(loaded.error());
            return databaseError(databaseFile,
                                 QStringLiteral("table %1: %2")
                                     .arg(tableName(list->table()),
                                          reason.isEmpty() ? loadFailureText(databaseFile, list->table(), loaded.error())
                                                           : reason));
        }
    }
    data->m_products = productCandidates(data->m_isol, data->m_fen);
    return data;
}

} // namespace kelvane::calc
