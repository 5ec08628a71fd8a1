#pragma once

// One room as the desktop program shows it after File > Open: the file is
// read, the refill applies what writing every control does to the record
// and the caches, and the Report screen shows the load summary with the
// two information texts. Every rule comes from the layers the program
// itself uses; nothing is computed here.

#include "engine/loaddrivers.h"
#include "engine/loadsummary.h"
#include "engine/split.h"
#include "engine/worked.h"
#include "model/session.h"
#include "units/refill.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace kelvane::calc {

enum class RoomOutcome {
    Opened,      // the file's own figures
    Replaced,    // the screens could not show the file: a new default project
    Unreadable,  // no figures: the file could not be read
};

struct OpenedRoom {
    RoomOutcome outcome = RoomOutcome::Unreadable;
    std::string message;  // why the file was replaced or not read
    Session session;      // record and caches after the refill
};

// Opens `path` in `units` against `catalog`: loading the file, then the
// refill; a refill that fails leaves the default project, refilled.
OpenedRoom openRoom(const std::string &path, UnitSystem units, const ReferenceCatalog &catalog);

// The texts the Report screen shows (and the print table receives) for a
// refilled session, figures written with `decimalSeparator`.
struct RoomTexts {
    std::array<TotalsField, 64> fields;
    bool incomplete = false;  // some input could not be used and counts as 0
    // The same calculation with its working, for sizing and details.
    LoadSummary summary;
    LoadDetails details;
    LoadSplit split;  // sensible and latent, at the supply air temperature given
    UnitSystem units = UnitSystem::International;
    std::string decimalSeparator = ".";
    // What drives the load, when asked for.
    std::optional<DriversAnalysis> drivers;
};
// With `products`, the texts include what drives the load.
RoomTexts roomTexts(const Session &session, std::string_view decimalSeparator,
                    double supplyTemperature = kDefaultSupplyTemperature, const ProductCandidates *products = nullptr);

} // namespace kelvane::calc
