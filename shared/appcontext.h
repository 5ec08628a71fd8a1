#pragma once

#include "model/session.h"
#include "units/units.h"

#include <QString>

#include <functional>

namespace kelvane {

class UserPrompts;

// What every window of the program shares: the open project with the
// values beside it, the prompts, and the paths computed at start-up. One
// instance, owned by the application and handed to every window.
struct AppContext {
    Session &session;
    UserPrompts &prompts;
    QString appPath;        // the program's read-only files, ending in the native separator
    QString databaseFile;   // the reference database in use (in dataFolder())
    // Where the program writes its databases (the reference database, the
    // print database): the user's data folder for an installed program.
    // Empty means appPath.
    QString dataPath{};

    // Every product of the reference lists as they stand, for weighing one
    // against another (the measures of what drives the load); unset: none.
    std::function<ProductCandidates()> products{};

    QString dataFolder() const { return dataPath.isEmpty() ? appPath : dataPath; }
};

// The decimal and group separators of the user's locale (QLocale()).
NumberLocale userNumberLocale();

} // namespace kelvane
