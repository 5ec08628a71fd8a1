#pragma once

// What refilling the screens does to the project, without the screens.
//
// Writing every box and list from the record runs each control's own
// edit handling, and that handling changes the record: in American units
// every value is re-stored rounded to the shown unit, a rectangular room
// copies walls 1 and 2 into walls 3 and 4, a stored name the reference
// list lacks selects the list's first entry (the record keeps the name),
// and the caches follow the selections. The command-line tool uses this
// to report exactly what the desktop program shows after opening a file;
// a test holds the two to the same results.

#include "model/lists.h"
#include "model/result.h"
#include "model/session.h"

#include <optional>
#include <string>
#include <string_view>

namespace kelvane {

// The reference records a refill can select, by exact (case-sensitive)
// name as the lists show them, trailing spaces aside. Asked only for real
// names, never for "(none)" or "(default parameters)"; an item's entry is
// the list entry the name selects.
class ReferenceCatalog {
public:
    virtual ~ReferenceCatalog() = default;
    virtual std::optional<IsolItem> insulation(std::string_view name) const = 0;
    virtual std::optional<FenItem> fenestration(std::string_view name) const = 0;
    virtual std::optional<CityItem> city(std::string_view name) const = 0;
};

// A database that holds none of a project's names: everything the record
// names counts as missing, and nothing is looked up.
class EmptyCatalog : public ReferenceCatalog {
public:
    std::optional<IsolItem> insulation(std::string_view) const override { return std::nullopt; }
    std::optional<FenItem> fenestration(std::string_view) const override { return std::nullopt; }
    std::optional<CityItem> city(std::string_view) const override { return std::nullopt; }
};

// What choosing an entry of a reference list puts into the caches, alike
// on the screens and in the refill. "(none)" and a name the table no
// longer holds (`find` gives nothing) select no product: zeros. `find`
// looks a real name up and is never asked for the special entry.
template <typename Find>
IsolItem chosenInsulation(std::string_view name, Find &&find)
{
    if (name != kNoneEntry) {
        if (std::optional<IsolItem> item = find(name))
            return *item;
    }
    return IsolItem{};
}

// As chosenInsulation; a product's SHGC below 0.01 counts as 0.
template <typename Find>
FenItem chosenFenestration(std::string_view name, Find &&find)
{
    if (name != kNoneEntry) {
        if (std::optional<FenItem> item = find(name)) {
            item->shgc = heldShgc(item->shgc);
            return *item;
        }
    }
    return FenItem{};
}

// The climate of the chosen city; none for "(default parameters)" and for
// a name the table no longer holds: the hemisphere's climate applies.
template <typename Find>
std::optional<CityItem> chosenCity(std::string_view name, Find &&find)
{
    if (name == kDefaultParametersEntry)
        return std::nullopt;
    return find(name);
}

// In a rectangular room walls 3 and 4 are as long as walls 1 and 2: the
// wall whose length follows an edit of wall `wall`'s length, or 0.
inline int mirroredWall(int roomLayout, int wall)
{
    return roomLayout == kRectangular && (wall == 1 || wall == 2) ? wall + 2 : 0;
}

// Applies the refill to `session.record` in `session.units`, fills
// `session.caches` and clears `docChanged`. Fails when a list position
// lies outside its list or a check box state is neither 0 nor 1; the
// session is then untouched and the caller follows the refill's failure
// path: message, default project, refill again.
Status refillRecord(Session &session, const ReferenceCatalog &catalog);

// What the refill leaves of `record` in `units`, the caches aside; the
// record as it is when the refill would fail.
ProjectRecord refilledRecord(const ProjectRecord &record, UnitSystem units);
// Whether the screens can show the record at all: its first list position
// outside its list or check box state neither 0 nor 1 fails, worded as
// refillRecord words it.
Status showableRecord(const ProjectRecord &record);

} // namespace kelvane
