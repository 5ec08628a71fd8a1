#pragma once

// Where the program's files are. The read-only ones (report template,
// help, the supplied databases) stand beside the program in a build or a
// portable folder, and in share/kelvane/ of an installed tree; both are
// found from the program's own location, never from a fixed path. The
// databases the program writes (the chosen reference database, the print
// database) stay beside them in a folder the user may write to, and move
// to the user's data folder otherwise, copied from the originals on first
// use.

#include <QString>

namespace kelvane {

// The name under which the user's data folder is kept
// (QStandardPaths::AppDataLocation, ~/.local/share/kelvane). Both
// programs set it before they ask for any folder.
inline constexpr auto kApplicationName = "kelvane";

// The program folder as the rest of the program uses it: trimmed, native
// separators, ending in exactly one separator ("/opt/kelvane/", and "/"
// for the root, not "//").
QString programFolder(const QString &applicationDirPath);

struct ProgramFolders {
    QString appPath;   // the read-only files, ending in a separator
    QString dataPath;  // the databases the program writes, ending in a separator
    bool perUser = false;  // dataPath is the user's data folder, not appPath

    // `name` in the folder the program writes to.
    QString dataFile(const QString &name) const { return dataPath + name; }
    // The installed original of `name`.
    QString originalFile(const QString &name) const { return appPath + name; }
};

// The folders of a program in `applicationDirPath`. The files are beside
// the program when its report template is there; otherwise in
// `dataFromBin` relative to it (share/kelvane of an installed tree).
// The user's data folder is used when the files are installed that way,
// or when their folder exists but is not writable.
ProgramFolders locateProgramFolders(const QString &applicationDirPath, const QString &dataFromBin);

// The same with the installed layout this program was built for.
ProgramFolders locateProgramFolders(const QString &applicationDirPath);

} // namespace kelvane
