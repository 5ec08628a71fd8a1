#pragma once

// The File menu's project commands and the two questions they share: may
// the current project be discarded (ConfirmSaveChanges), and which file
// (ChooseFileName).

#include <QString>

#include <functional>

namespace kelvane {

class ControlRefill;
class ProjectDocument;

// The common dialogs ChooseFileName runs. The third one, the printer setup
// (mode 5), belongs to File > Print Setup and Preview, which runs it with
// the printer it owns through UserPrompts::printerSetup.
enum class DialogMode { OpenProject = 1, SaveProjectAs = 2 };

inline constexpr auto kProjectFilter = "Data Files (*.rcf);;All Files (*)";
inline constexpr auto kProjectSuffix = "rcf";

class FileCommands {
public:
    FileCommands(ProjectDocument &document, ControlRefill &refill);

    // True: the caller may discard the current project. Asks only when it
    // has changed; Yes saves it (asking for a name when it has none) and
    // answers true only when that save succeeded.
    bool ConfirmSaveChanges();

    // Runs the file dialog of `mode`; true means cancelled, false means a
    // name was chosen and is now CurrentFileName.
    bool ChooseFileName(DialogMode mode);

    void New();
    void Open();
    void Save();    // only a changed project
    void SaveAs();  // changed or not

    // Open without the file dialog, for a file named on the command line,
    // dropped on the window, handed over by a second start or chosen from
    // the recent files: ConfirmSaveChanges, then `path` is loaded (on
    // failure a new project) and the screens refilled.
    void OpenFile(const QString &path);

    // A file from outside the program (dropped on the window, named on the
    // command line, handed over by a second start): one that cannot be a
    // project, by its size or its content, is refused with a message
    // before the save question, and the open project stays; any other
    // opens as OpenFile does.
    void OpenFromOutside(const QString &path);

    // Told the file's name after each project that was opened or saved
    // under its name (not after a failure): the recent files follow it.
    void setFileUsed(std::function<void(const QString &)> used) { m_fileUsed = std::move(used); }

private:
    void loadChosenFile();
    void saveAndTell();

    ProjectDocument &m_document;
    ControlRefill &m_refill;
    std::function<void(const QString &)> m_fileUsed;
};

} // namespace kelvane
