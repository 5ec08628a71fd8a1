#pragma once

// The reference database as the tool uses it: the three lists the input
// screens load, read once, and the catalog the refill selects from.

#include "model/result.h"
#include "refdb/referencelist.h"

#include <QString>

#include <memory>

namespace kelvane {
class Database;
}

namespace kelvane::calc {

class ReferenceData {
public:
    // Opens `databaseFile` for exclusive use and loads its three lists.
    // Fails, naming the file, when it is missing, is no database, lacks a
    // table or field the lists need, or another program holds it (Kelvane
    // keeps its reference database locked while it runs).
    static Result<std::unique_ptr<ReferenceData>> open(const QString &databaseFile);

    ~ReferenceData();
    ReferenceData(const ReferenceData &) = delete;
    ReferenceData &operator=(const ReferenceData &) = delete;

    const ReferenceCatalog &catalog() const { return m_catalog; }
    // Every product of the database, for the measures.
    const ProductCandidates &products() const { return m_products; }

private:
    explicit ReferenceData(std::shared_ptr<Database> db);

    // Held so the three lists share this one connection and its lock.
    std::shared_ptr<Database> m_db;
    ReferenceList m_isol{ReferenceTable::Isol};
    ReferenceList m_fen{ReferenceTable::Fen};
    ReferenceList m_city{ReferenceTable::City};
    ListCatalog m_catalog{m_isol, m_fen, m_city};
    ProductCandidates m_products;
};

} // namespace kelvane::calc
