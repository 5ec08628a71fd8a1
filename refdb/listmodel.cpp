#include "refdb/listmodel.h"

namespace kelvane {

int ListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(m_rows.size());
}

QVariant ListModel::data(const QModelIndex &index, int role) const
{
    const ListRow *r = row(index.row());
    if (!r || index.column() != 0 || index.parent().isValid())
        return {};
    if (role == Qt::DisplayRole || role == Qt::EditRole)
        return r->name;
    return {};
}

Qt::ItemFlags ListModel::flags(const QModelIndex &index) const
{
    if (!row(index.row()))
        return Qt::NoItemFlags;
    return Qt::ItemIsSelectable | Qt::ItemIsEnabled | Qt::ItemNeverHasChildren;
}

void ListModel::setRows(std::vector<ListRow> rows)
{
    beginResetModel();
    m_rows = std::move(rows);
    m_rows.shrink_to_fit();
    endResetModel();
}

const ListRow *ListModel::row(int row) const
{
    if (row < 0 || static_cast<std::size_t>(row) >= m_rows.size())
        return nullptr;
    return &m_rows[static_cast<std::size_t>(row)];
}

} // namespace kelvane
