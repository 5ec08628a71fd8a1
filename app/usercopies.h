#pragma once

// The user's copies of the databases the program writes (the chosen
// reference database and the print database), when the program's own
// folder is not theirs to write: made from the installed originals on
// first use, checked before the program opens them, and restored from the
// originals only when the user agrees.

#include "shared/programfolders.h"
#include "model/result.h"

#include <QString>
#include <QStringList>

namespace kelvane {

class UserPrompts;

enum class CopyState { Sound, Missing, Damaged };

struct CopyCheck {
    CopyState state = CopyState::Sound;
    QString reason;  // why it is damaged, as the database engine says
};

// Whether `path` is a database holding `tables`, readable to its end. A
// file another program holds is taken as sound: that is no damage.
CopyCheck checkDatabaseFile(const QString &path, const QStringList &tables);

// The tables the program needs in a reference database and in the print
// database.
QStringList referenceTables();
QStringList printTables();

// Where a damaged copy at `path` is kept: "<path>.damaged", or with "-2",
// "-3" ... when earlier ones are there (never replaced).
QString damagedCopyName(const QString &path);

// Copies the original of `name` over the user's copy, the new copy the
// user's to write. A copy that was there is kept (damagedCopyName) and
// its new name returned; empty when there was none.
Result<QString> restoreUserCopy(const ProgramFolders &folders, const QString &name);

// Makes sure the user's copy of `name` is there before the program opens
// it. The first time it is copied without a word. When it has gone
// missing since, or is damaged, the user is asked whether to restore it
// from the original; answered No, the program goes on with what is there
// and reports the failure where the file is used. Nothing happens when
// the program writes in its own folder.
void prepareUserCopy(const ProgramFolders &folders, const QString &name, const QStringList &tables,
                     UserPrompts &prompts);

} // namespace kelvane
