#pragma once

// The program's command line: at most one project file to open at start.
// Qt's own options (-platform, -style ...) are taken by QApplication
// before this sees the arguments; QApplication sees only those before
// "--", so a file called "-reverse" is never taken for one of them.

#include <QString>
#include <QStringList>

namespace kelvane {

struct CommandLine {
    enum class Action { Run, Help, Version, Usage };
    Action action = Action::Run;
    QString file;     // Run: the project file as given, or empty
    QString problem;  // Usage: what was wrong with the arguments
};

// `arguments` without the program's name. "--" ends the options: what
// follows is a file name even when it starts with "-".
CommandLine parseCommandLine(const QStringList &arguments);

// How many of argv's entries (the program's name first) QApplication may
// see: everything up to a "--".
int qtArgumentCount(int argc, const char *const *argv);

// An argument as the program keeps it: on Linux its bytes as they are,
// even when they are not UTF-8 (shared/filenames.h).
QString argumentText(const char *argument);

// The text of --help, and after a problem.
QString usageText();

// What the program answers without a window: the help or the version on
// standard output (exit code 0), a problem with the usage on standard
// error (2). Nothing for Run (-1).
int answerCommandLine(const CommandLine &line);

} // namespace kelvane
