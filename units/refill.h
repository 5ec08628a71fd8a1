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

// Applies the refill to `session.record` in `session.units`, fills
// `session.caches` and clears `docChanged`. Fails when a list position
// lies outside its list or a check box state is neither 0 nor 1; the
// session is then untouched and the caller follows the refill's failure
// path: message, default project, refill again.
Status refillRecord(Session &session, const ReferenceCatalog &catalog);

} // namespace kelvane
