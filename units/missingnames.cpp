/*
 * Finds the reference names a project stores that the catalog in use lacks, groups them by kind
 * and name with the slots that use them, and words them for the user. The record-and-catalog
 * overload does the search. The caches overload wraps what a refill left in a catalog that answers
 * from the caches, so the same search runs without a database. missingNamePlaces and
 * missingNamesText then turn each group into place names and one message.
 */
#include "units/missingnames.h"

#include "model/lists.h"
#include "units/controlwords.h"

namespace kelvane {
namespace {

// A stored name that a refill looks up: not the list's special entry, and
// not blank or NUL bytes (the record before its first reset, an empty
// slot of a damaged file).
bool looksUp(const std::string &name, std::string_view special)
{
    // The two-character view holds a blank and a NUL, so a name made only of those is skipped; a
    // view built from the literal without its length would stop at the NUL.
    return name.find_first_not_of(std::string_view(" \0", 2)) != std::string::npos && name != special;
}

void add(std::vector<MissingName> &names, MissingName::Kind kind, const std::string &name, int slot)
{
    // A linear search keeps first-seen order and merges duplicates of the same kind: one
    // insulation on wall 1 and the ceiling becomes one entry with slots {1, 5}.
    for (MissingName &m : names) {
        if (m.kind == kind && m.name == name) {
            m.slots.push_back(slot);
            return;
        }
    }
    names.push_back(MissingName{kind, name, {slot}});
}

std::string listOf(const std::vector<std::string> &items)
{
    std::string text;
    // Joins the items with ", ", so {"Wall 1", "Ceiling"} gives "Wall 1, Ceiling"; no items give
    // an empty string.
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (i > 0)
            text += ", ";
        text += items[i];
    }
    return text;
}

} // namespace

std::vector<MissingName> missingNames(const ProjectRecord &record, const ReferenceCatalog &catalog)
{
    std::vector<MissingName> names;
    for (int e = 0; e < kSurfaceCount; ++e) {
        // Names are compared after trimmedUtf8, which is also the form stored in MissingName.
        const std::string name = record.IsolName[static_cast<std::size_t>(e)].trimmedUtf8();
        if (looksUp(name, kNoneEntry) && !catalog.insulation(name))
            add(names, MissingName::Kind::Insulation, name, e);
    }
    for (int a = kFirstAperture; a <= kLastAperture; ++a) {
        const std::string name = record.FenName[static_cast<std::size_t>(a)].trimmedUtf8();
        if (looksUp(name, kNoneEntry) && !catalog.fenestration(name))
            add(names, MissingName::Kind::Fenestration, name, a);
    }
    const std::string city = record.CityName.trimmedUtf8();
    if (looksUp(city, kDefaultParametersEntry) && !catalog.city(city))
        names.push_back(MissingName{MissingName::Kind::City, city, {}});
    return names;
}

namespace {

// The entries the caches hold, as a catalog: what the refill found.
class CachedCatalog : public ReferenceCatalog {
public:
    explicit CachedCatalog(const ReferenceCaches &caches) : m_caches(caches) {}

    std::optional<IsolItem> insulation(std::string_view name) const override
    {
        // Any cached entry with that name counts as found, not only the one in the slot being
        // checked.
        for (const IsolItem &item : m_caches.IsolData)
            if (item.entry == name)
                return item;
        return std::nullopt;
    }
    std::optional<FenItem> fenestration(std::string_view name) const override
    {
        for (const FenItem &item : m_caches.FenData)
            if (item.entry == name)
                return item;
        return std::nullopt;
    }
    std::optional<CityItem> city(std::string_view name) const override
    {
        // The caches hold a single city: a name equal to missingCity is missing, and any other
        // name is answered with CityData.
        if (name == m_caches.missingCity)
            return std::nullopt;
        return m_caches.CityData;
    }

private:
    const ReferenceCaches &m_caches;
};

} // namespace

std::vector<MissingName> missingNames(const ProjectRecord &record, const ReferenceCaches &caches)
{
    // The temporary catalog refers to the caches and lives only for this call.
    return missingNames(record, CachedCatalog(caches));
}

std::vector<std::string> missingNamePlaces(const MissingName &m)
{
    std::vector<std::string> places;
    // The city's only place is "Climate"; the other kinds give one place per slot, in slot order.
    if (m.kind == MissingName::Kind::City)
        places.emplace_back("Climate");
    for (int slot : m.slots)
        places.emplace_back(m.kind == MissingName::Kind::Insulation ? std::string(surfaceName(slot))
                                                                   : apertureName(slot));
    return places;
}

std::string_view missingNameKind(MissingName::Kind kind)
{
    switch (kind) {
    case MissingName::Kind::Insulation: return "insulation";
    case MissingName::Kind::Fenestration: return "fenestration";
    case MissingName::Kind::City: return "city";
    }
    // Reached only for a value outside the enumeration.
    return {};
}

std::string missingNamesText(const std::vector<MissingName> &names, std::string_view hemisphere)
{
    // When nothing is missing the result is an empty string, so a caller can skip the message.
    if (names.empty())
        return {};
    std::string text = "The reference database in use does not hold these names of the project:\n";
    for (const MissingName &m : names) {
        const std::vector<std::string> places = missingNamePlaces(m);
        // A single place takes the singular verb, "Ceiling now counts", while two give "Wall 1,
        // Ceiling now count".
        const bool one = places.size() == 1;
        text += "\n";
        switch (m.kind) {
        case MissingName::Kind::Insulation:
            text += "Insulation \"" + m.name + "\": " + listOf(places) + (one ? " now counts" : " now count")
                    + " without insulation.";
            break;
        case MissingName::Kind::Fenestration:
            text += "Fenestration product \"" + m.name + "\": " + listOf(places) + (one ? " is" : " are")
                    + " now left out of the load.";
            break;
        case MissingName::Kind::City:
            // The hemisphere's list text names which default climate now applies.
            text += "City \"" + m.name + "\": the default climate of the " + std::string(hemisphere)
                    + " now applies.";
            break;
        }
    }
    text += "\n\nThe project keeps these names. Choose other entries on the screens, or add the names with the "
            "Edit menu.";
    return text;
}

} // namespace kelvane
