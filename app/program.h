#pragma once

// The desktop program put together: the open project and what every window
// shares, the three reference lists, the main window with its four
// screens, and the print commands. Built once start-up has its values.

#include "refdb/referencelist.h"
#include "shared/appcontext.h"
#include "shared/programfolders.h"
#include "shared/startup.h"

#include <QStringList>

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace kelvane {

class MainWindow;
class ReferenceEditors;
class ReportPrinting;
class UserPrompts;

class Program {
public:
    // Loads the main window (screens, lists, a new project); does not show it.
    Program(const StartupValues &start, UserPrompts &prompts);
    ~Program();
    Program(const Program &) = delete;
    Program &operator=(const Program &) = delete;

    MainWindow &window() { return *m_window; }
    Session &session() { return m_session; }
    AppContext &context() { return m_context; }

    // Edit > Reference Database...: the database choice again; another
    // database is prepared as at start, the three lists load from it and
    // the screens are refilled (DocChanged as it was).
    void chooseDatabaseAgain();

private:
    ProgramFolders folders() const;

    // Declared in the order they depend on one another: the window's
    // screens use the lists and the context, the printing uses the window's
    // Report screen, so they go in reverse.
    Session m_session;
    AppContext m_context;
    ReferenceList m_isol{ReferenceTable::Isol};
    ReferenceList m_fen{ReferenceTable::Fen};
    ReferenceList m_city{ReferenceTable::City};
    ListCatalog m_catalog{m_isol, m_fen, m_city};
    std::unique_ptr<MainWindow> m_window;
    std::unique_ptr<ReportPrinting> m_printing;
    std::unique_ptr<ReferenceEditors> m_editors;
    bool m_perUserData = false;
};

// Prepares the databases the program writes before it opens them: in the
// user's data folder, the first use copies them, a missing or damaged copy
// is offered for restoring (see usercopies.h).
void prepareDatabases(const StartupValues &values, UserPrompts &prompts);

struct RunOptions {
    // Called once the main window is on screen (a benchmark ends there).
    std::function<void()> shown;
    // Whether a running program takes this start over (off for a
    // benchmark, which starts many at once).
    bool singleInstance = true;
};

// What a start tells when the program already running does not take its
// file in time.
QString notRespondingText();

// Offers `file` (empty: only "come to the front") to the program already
// running at `endpoint`. The exit status this start ends with — 0 when the
// running program took it, 1 after telling the user it does not respond —
// or nothing when no program of this user runs there and this start goes on.
std::optional<int> handOverToRunning(const std::string &endpoint, const QString &file, UserPrompts &prompts,
                                     int timeoutMs = 5000);

// The command line (`arguments` without the program's name), then either
// the hand-over to the program already running, or StartUp and the main
// window (with the file the command line names) until the program ends.
// The exit code is 0 after an orderly end (also when the user ended the
// database choice or the running program took the file), 1 when start-up
// failed, 2 for a command line it cannot use.
int runKelvane(const QStringList &arguments, const RunOptions &options = {});

} // namespace kelvane
