#pragma once

// The reference names a project stores that the reference database in use
// does not hold. A refill selects "(none)" or "(default parameters)" for
// them and the record keeps the names, so the loads change although
// nobody chose anything: the user is told, once per refill, which names
// were not found and what now counts without them.

#include "model/projectrecord.h"
#include "units/refill.h"

#include <string>
#include <vector>

namespace kelvane {

struct MissingName {
    enum class Kind { Insulation, Fenestration, City };
    Kind kind;
    std::string name;        // as stored, without its trailing blanks
    std::vector<int> slots;  // surfaces 0..6 or apertures 1..8 that name it; none for the city
};

// In the order of the screens: insulation by first surface, then
// fenestration by first aperture, then the city.
std::vector<MissingName> missingNames(const ProjectRecord &record, const ReferenceCatalog &catalog);

// The names a refill did not find, from what it left: a surface or an
// aperture whose cached entry is not its stored name, a city the caches
// mark as missing. Needs no database, so every output of a calculation
// can name them.
std::vector<MissingName> missingNames(const ProjectRecord &record, const ReferenceCaches &caches);

// Where the project uses a missing name, as the screens call the places:
// "Wall 1", "Ceiling", "Aperture 2"; "Climate" for the city.
std::vector<std::string> missingNamePlaces(const MissingName &name);

// "insulation", "fenestration" or "city", for machine-readable output.
std::string_view missingNameKind(MissingName::Kind kind);

// The message for the user; empty when nothing is missing. `hemisphere`
// is the list text of the record's hemisphere.
std::string missingNamesText(const std::vector<MissingName> &names, std::string_view hemisphere);

} // namespace kelvane
