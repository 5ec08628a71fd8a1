#pragma once

// The reference lists of the input screens and the lookups behind them.
//
// One ReferenceList per table (insulation, fenestration, city) is the
// screen's data connection (dtaIsol, dtaFen, dtaCity). Its model holds the
// special entry at row 0 ("(none)" or "(default parameters)") and the
// table's names below it, sorted without regard to case in the user's
// language. All seven insulation combo boxes share the one insulation
// model, all eight fenestration boxes the one fenestration model.

#include "model/caches.h"
#include "model/result.h"
#include "units/refill.h"

#include <QObject>
#include <QString>

#include <memory>
#include <optional>

class QAbstractItemModel;

namespace kelvane {

enum class ReferenceTable { Isol, Fen, City };

QString tableName(ReferenceTable table);      // "isol", "fen", "city"
QString specialEntry(ReferenceTable table);   // "(none)" or "(default parameters)"

// The warning of a failed load: "<FILE> - <TABLE>" in capitals, a line
// feed and the reason.
QString loadFailureText(const QString &databaseFile, ReferenceTable table, const Error &error);

class ReferenceList : public QObject {
    Q_OBJECT
public:
    explicit ReferenceList(ReferenceTable table, QObject *parent = nullptr);
    ~ReferenceList() override;

    ReferenceTable table() const;

    // LoadIsolList / LoadFenList / LoadCityList: opens `databaseFile`
    // (kept open for the lookups) and fills the model. On failure the
    // connection is closed, the model holds only the special entry and the
    // error carries the engine's text; the screen that loads the list
    // shows it (loadFailureText) and the busy pointer.
    Status load(const QString &databaseFile);

    // False after a failed load: the connection has no database name.
    bool isConnected() const;
    QString databaseName() const;

    // Row 0 is the special entry, then the names. The one model serves
    // every combo box of the table; it is reset by each load.
    QAbstractItemModel *model() const;
    int count() const;
    QString entry(int row) const;

    // The longest entry, in characters. A QComboBox measures every entry
    // when it is first shown unless it is told its width: give it the
    // AdjustToMinimumContentsLengthWithIcon policy with this length as
    // its minimum contents length (and uniform item sizes to its view).
    int longestEntryLength() const;

    // SelectListItem: the row whose text, without trailing spaces, equals
    // the stored name without trailing spaces (case-sensitive), else 0.
    int rowForStoredName(const QString &storedName) const;

    // Lookups of an entry's values. The special entry gives zeros (the
    // city: nullopt, the caller applies the hemisphere); a name that the
    // table no longer holds is treated as the special entry (nullopt).
    std::optional<IsolItem> insulation(const QString &entry) const;
    std::optional<FenItem> fenestration(const QString &entry) const;
    std::optional<CityItem> city(const QString &entry) const;

Q_SIGNALS:
    // After every load, successful or not.
    void reloaded();

private:
    class Private;
    std::unique_ptr<Private> d;
};

// The three lists as the refill without screens sees them: a name
// selects a record only when the list shows exactly that name.
class ListCatalog : public ReferenceCatalog {
public:
    ListCatalog(const ReferenceList &isol, const ReferenceList &fen, const ReferenceList &city);
    std::optional<IsolItem> insulation(std::string_view name) const override;
    std::optional<FenItem> fenestration(std::string_view name) const override;
    std::optional<CityItem> city(std::string_view name) const override;

private:
    const ReferenceList &m_isol;
    const ReferenceList &m_fen;
    const ReferenceList &m_city;
};

// Every product the two lists hold, with its figures, in list order.
ProductCandidates productCandidates(const ReferenceList &isol, const ReferenceList &fen);

} // namespace kelvane
