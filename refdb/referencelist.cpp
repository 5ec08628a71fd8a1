#include "refdb/referencelist.h"

#include "refdb/database.h"
#include "refdb/dberror.h"
#include "refdb/listmodel.h"
#include "refdb/schema/schema.h"
#include "shared/text/text.h"
#include "units/units.h"

#include <QCollator>
#include <QHash>
#include <QLocale>
#include <QSqlError>
#include <QSqlRecord>

#include <algorithm>
#include <cmath>
#include <numeric>

namespace kelvane {
namespace {

const schema::Table &tableSpec(ReferenceTable table)
{
    switch (table) {
    case ReferenceTable::Isol:
        return schema::kIsol;
    case ReferenceTable::Fen:
        return schema::kFen;
    case ReferenceTable::City:
        break;
    }
    return schema::kCity;
}

// Sorting follows the user's language. The C locale has no rules a reader
// would recognise (accented letters would follow "Z"), so it sorts as
// English does.
QCollator listCollator()
{
    QLocale locale;
    if (locale.language() == QLocale::C)
        locale = QLocale(QLocale::English, QLocale::UnitedStates);
    QCollator collator(locale);
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    return collator;
}

// A field's value as a number; the name field's text names the record in
// the messages.
Result<double> numberField(const QVariant &value, const QString &table, const QString &field, const QString &name)
{
    if (value.isNull())
        return dbError(DbError::ValueMissing,
                       QStringLiteral("The record \"%1\" of the table \"%2\" has no value in the field \"%3\".")
                           .arg(name, table, field));
    bool ok = false;
    const double number = value.toDouble(&ok);
    if (!ok || !std::isfinite(number))
        return dbError(DbError::BadValue,
                       QStringLiteral("The record \"%1\" of the table \"%2\" holds \"%3\" in the field \"%4\", which is not a number.")
                           .arg(name, table, value.toString(), field));
    return number;
}

} // namespace

QString tableName(ReferenceTable table)
{
    return qtext(tableSpec(table).name);
}

QString specialEntry(ReferenceTable table)
{
    return qtext(table == ReferenceTable::City ? kDefaultParametersEntry : kNoneEntry);
}

class ReferenceList::Private {
public:
    explicit Private(ReferenceTable t)
        : table(t)
        , spec(tableSpec(t))
    {
    }

    Result<std::vector<ListRow>> readRows(Database &source) const;
    void setRows(std::vector<ListRow> rows);
    int rowOf(const QString &text) const;  // -1 when no entry matches

    ReferenceTable table;
    const schema::Table &spec;
    std::shared_ptr<Database> db;
    ListModel model;
    QHash<QString, int> rowByName;  // entry without trailing spaces -> its first row
    int longestEntry = 0;
};

Result<std::vector<ListRow>> ReferenceList::Private::readRows(Database &source) const
{
    const QString sqlTable = qtext(spec.name);
    auto present = source.fieldNames(sqlTable);
    if (!present)
        return present.error();
    const QStringList fields = schema::columnNames(spec);
    QStringList selected;
    for (const QString &f : fields) {
        if (!present.value().contains(f, Qt::CaseInsensitive))
            return dbError(DbError::FieldMissing, QStringLiteral("The table \"%1\" has no field \"%2\".").arg(sqlTable, f));
        selected << schema::quoted(f);
    }

    auto r = source.exec(QStringLiteral("SELECT %1 FROM %2").arg(selected.join(u','), schema::quoted(sqlTable)));
    if (!r)
        return r.error();
    QSqlQuery &q = r.value();
    const QSqlRecord record = q.record();
    std::vector<int> column;
    for (const QString &f : fields)
        column.push_back(record.indexOf(f));

    std::vector<ListRow> rows;
    rows.push_back(ListRow{specialEntry(this->table), {}});
    while (q.next()) {
        const QVariant nameValue = q.value(column[0]);
        ListRow row{nameValue.toString(), {}};
        if (nameValue.isNull() || row.name.trimmed().isEmpty())
            return dbError(DbError::NameMissing,
                           QStringLiteral("Record %1 of the table \"%2\" has no name.").arg(rows.size()).arg(sqlTable));
        for (qsizetype f = 1; f < fields.size(); ++f) {
            const auto i = static_cast<std::size_t>(f);
            auto number = numberField(q.value(column[i]), sqlTable, fields[f], row.name);
            if (!number)
                return number.error();
            double v = number.value();
            if (spec.columns[i].type == schema::ColumnType::Integer) {
                // Whole-number fields are read as the record's 32-bit
                // integers are: rounded, halves to the even neighbour.
                const auto whole = roundForStore(v);
                if (!whole)
                    return dbError(DbError::BadValue,
                                   QStringLiteral("The record \"%1\" of the table \"%2\" holds %3 in the field \"%4\", which is too large.")
                                       .arg(row.name, sqlTable, q.value(column[i]).toString(), fields[f]));
                v = *whole;
            }
            row.values[i - 1] = v;
        }
        rows.push_back(std::move(row));
    }
    if (q.lastError().isValid())
        return Database::toError(q.lastError());
    return rows;
}

void ReferenceList::Private::setRows(std::vector<ListRow> rows)
{
    // The names sort below the special entry, which stays at row 0.
    const QCollator collator = listCollator();
    const std::size_t n = rows.size() - 1;
    std::vector<QCollatorSortKey> keys;
    keys.reserve(n);
    for (std::size_t i = 1; i < rows.size(); ++i)
        keys.push_back(collator.sortKey(rows[i].name));
    std::vector<std::size_t> order(n);
    std::iota(order.begin(), order.end(), std::size_t{0});
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        const int c = keys[a].compare(keys[b]);
        if (c != 0)
            return c < 0;
        return rows[a + 1].name < rows[b + 1].name;  // the same to the collator: a fixed order still
    });
    keys = {};

    std::vector<ListRow> sorted;
    sorted.reserve(rows.size());
    sorted.push_back(std::move(rows[0]));
    for (std::size_t i : order)
        sorted.push_back(std::move(rows[i + 1]));

    rowByName.clear();
    rowByName.reserve(static_cast<qsizetype>(sorted.size()));
    longestEntry = 0;
    for (int row = static_cast<int>(sorted.size()) - 1; row >= 0; --row) {  // the first row wins
        const QString &name = sorted[static_cast<std::size_t>(row)].name;
        rowByName.insert(withoutTrailingSpaces(name), row);
        longestEntry = std::max(longestEntry, static_cast<int>(name.size()));
    }
    model.setRows(std::move(sorted));
}

int ReferenceList::Private::rowOf(const QString &text) const
{
    return rowByName.value(withoutTrailingSpaces(text), -1);
}

ReferenceList::ReferenceList(ReferenceTable table, QObject *parent)
    : QObject(parent)
    , d(std::make_unique<Private>(table))
{
    d->setRows({ListRow{specialEntry(table), {}}});
}

ReferenceList::~ReferenceList() = default;

ReferenceTable ReferenceList::table() const
{
    return d->table;
}

Status ReferenceList::load(const QString &databaseFile)
{
    // The new handle is taken before the old one is let go: reloading the
    // file this list already holds keeps its lock throughout.
    auto opened = Database::open(databaseFile, Database::Mode::Exclusive);
    Result<std::vector<ListRow>> rows = opened ? d->readRows(*opened.value()) : Result<std::vector<ListRow>>(opened.error());
    if (rows) {
        // The lookups read the loaded rows, not the file: the pages SQLite
        // cached while reading are of no further use. Failing to free
        // them costs memory only.
        (void)opened.value()->exec(QStringLiteral("PRAGMA shrink_memory"));
        d->db = opened.value();
        d->setRows(std::move(rows.value()));
        Q_EMIT reloaded();
        return success();
    }

    d->db.reset();
    d->setRows({ListRow{specialEntry(d->table), {}}});
    Q_EMIT reloaded();
    return rows.error();
}

QString loadFailureText(const QString &databaseFile, ReferenceTable table, const Error &error)
{
    return (databaseFile + QStringLiteral(" - ") + tableName(table)).toUpper() + u'\n' + errorText(error);
}

bool ReferenceList::isConnected() const
{
    return d->db != nullptr;
}

QString ReferenceList::databaseName() const
{
    return d->db ? d->db->path() : QString();
}

QAbstractItemModel *ReferenceList::model() const
{
    return &d->model;
}

int ReferenceList::count() const
{
    return d->model.rowCount();
}

QString ReferenceList::entry(int row) const
{
    const ListRow *r = d->model.row(row);
    return r ? r->name : QString();
}

int ReferenceList::longestEntryLength() const
{
    return d->longestEntry;
}

int ReferenceList::rowForStoredName(const QString &storedName) const
{
    return std::max(d->rowOf(storedName), 0);
}

std::optional<IsolItem> ReferenceList::insulation(const QString &entry) const
{
    if (d->table != ReferenceTable::Isol)
        return std::nullopt;
    const ListRow *r = d->model.row(d->rowOf(entry));
    if (!r)
        return std::nullopt;
    if (r == d->model.row(0))
        return IsolItem{};
    return IsolItem{r->name.toStdString(), static_cast<int32_t>(r->values[0]), r->values[1]};
}

std::optional<FenItem> ReferenceList::fenestration(const QString &entry) const
{
    if (d->table != ReferenceTable::Fen)
        return std::nullopt;
    const ListRow *r = d->model.row(d->rowOf(entry));
    if (!r)
        return std::nullopt;
    if (r == d->model.row(0))
        return FenItem{};
    return FenItem{r->name.toStdString(), r->values[0], heldShgc(r->values[1])};
}

std::optional<CityItem> ReferenceList::city(const QString &entry) const
{
    if (d->table != ReferenceTable::City)
        return std::nullopt;
    const ListRow *r = d->model.row(d->rowOf(entry));
    if (!r || r == d->model.row(0))
        return std::nullopt;
    return CityItem{static_cast<int32_t>(r->values[0]), static_cast<int32_t>(r->values[1]),
                    static_cast<int32_t>(r->values[2])};
}

ListCatalog::ListCatalog(const ReferenceList &isol, const ReferenceList &fen, const ReferenceList &city)
    : m_isol(isol)
    , m_fen(fen)
    , m_city(city)
{
}

std::optional<IsolItem> ListCatalog::insulation(std::string_view name) const
{
    return m_isol.insulation(qtext(name));
}

std::optional<FenItem> ListCatalog::fenestration(std::string_view name) const
{
    return m_fen.fenestration(qtext(name));
}

std::optional<CityItem> ListCatalog::city(std::string_view name) const
{
    return m_city.city(qtext(name));
}

} // namespace kelvane
