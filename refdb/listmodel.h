#pragma once

// The entries of one reference list with the values behind them, as the
// one model that every combo box of the table shows.

#include <QAbstractListModel>
#include <QString>

#include <array>
#include <vector>

namespace kelvane {

// One entry: its text (the name exactly as stored) and the record's
// values in table order after the name (thickness, htk | u, shgc |
// geolat, hwtemp, hwhum); whole-number fields are already rounded.
struct ListRow {
    QString name;
    std::array<double, 3> values{};
};

class ListModel : public QAbstractListModel {
public:
    using QAbstractListModel::QAbstractListModel;

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

    // Replaces every entry (a model reset).
    void setRows(std::vector<ListRow> rows);
    // The entry at `row`, or nullptr.
    const ListRow *row(int row) const;

private:
    std::vector<ListRow> m_rows;
};

} // namespace kelvane
