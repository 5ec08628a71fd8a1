#pragma once

// The desktop program's prompts: Qt message boxes titled "Kelvane", the
// file dialogs for project files, the printer setup dialog, and the help
// window. Each box is parented to the window the user is working in, so
// it stays modal over it.

#include "shared/userprompts.h"

#include <functional>

namespace kelvane {

class QtPrompts : public UserPrompts {
public:
    // Where showHelp goes; without a viewer, help requests are ignored.
    void setHelpViewer(std::function<void(int)> viewer) { m_helpViewer = std::move(viewer); }

    void warning(const QString &text) override;
    void information(const QString &text) override;
    void error(const QString &text) override;
    Answer question(const QString &text, bool withCancel = true) override;
    std::optional<QString> openFileName(const QString &title, const QString &filter,
                                        const QString &defaultSuffix) override;
    QStringList openFileNames(const QString &title, const QString &filter) override;
    std::optional<QString> saveFileName(const QString &title, const QString &initialName, const QString &filter,
                                        const QString &defaultSuffix) override;
    bool printerSetup(QPrinter &printer, const QString &printFile = QString()) override;
    void showHelp(int context) override;

private:
    std::function<void(int)> m_helpViewer;
};

} // namespace kelvane
