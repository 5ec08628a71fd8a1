#pragma once

// What happens between launching the program and opening the main window:
// the program folder, the first-start database choice, the reference
// database path and the unit system.

#include "model/result.h"
#include "model/session.h"
#include "shared/programfolders.h"

#include <QString>

#include <functional>

namespace kelvane {

class UserPrompts;

// The unit system a stored "Units" text names. The empty text (key absent)
// is International; otherwise the leading number of the text, rounded half
// to even, selects American units only when it rounds to 1. Anything else
// ("0", "2", "-1", "abc", "0.5") is International: the store holds only
// "0" or "1" unless edited by hand, and International is the safe reading.
UnitSystem unitsFromSetting(const QString &text);

struct StartupValues {
    QString appPath;       // the program's read-only files, ending in a separator
    QString databaseFile;  // the reference database: dataPath + databaseName
    UnitSystem units = UnitSystem::International;
    // Where the program writes its databases: the user's data folder for
    // an installed program (perUserData), otherwise appPath (also when
    // empty).
    QString dataPath{};
    QString databaseName{};  // the "Databasefile" setting
    bool perUserData = false;
};

// How the database choice ended: a choice was stored, the user ended the
// program (Cancel or the window's close command), or storing it failed.
enum class ChoiceOutcome { Stored, Ended };
using DatabaseChooser = std::function<Result<ChoiceOutcome>()>;

enum class StartupOutcome { Ready, Ended, Failed };

struct StartupResult {
    StartupOutcome outcome = StartupOutcome::Failed;
    StartupValues values;
};

// StartUp, up to opening the main window: asks `choose` for a database
// until "Databasefile" holds one, then computes the values. Any failure
// (the settings cannot be read or written) is shown as a warning through
// `prompts` and ends start-up.
StartupResult StartUp(const ProgramFolders &folders, UserPrompts &prompts, const DatabaseChooser &choose);

// The same for the program in `applicationDirPath`.
StartupResult StartUp(const QString &applicationDirPath, UserPrompts &prompts, const DatabaseChooser &choose);

} // namespace kelvane
