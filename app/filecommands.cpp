#include "app/filecommands.h"

#include "app/controlrefill.h"
#include "app/projectdocument.h"
#include "model/projectfile.h"
#include "shared/userprompts.h"
#include "units/refill.h"

namespace kelvane {

FileCommands::FileCommands(ProjectDocument &document, ControlRefill &refill)
    : m_document(document), m_refill(refill)
{
}

bool FileCommands::ConfirmSaveChanges()
{
    if (!m_document.session().docChanged)
        return true;
    switch (m_document.prompts().question(QStringLiteral("Save changes in current file?"))) {
    case UserPrompts::Answer::Yes:
        if (m_document.isUntitled() && ChooseFileName(DialogMode::SaveProjectAs))
            return false;
        saveAndTell();
        return !m_document.isUntitled();
    case UserPrompts::Answer::No:
        return true;
    case UserPrompts::Answer::Cancel:
        break;
    }
    return false;
}

bool FileCommands::ChooseFileName(DialogMode mode)
{
    UserPrompts &prompts = m_document.prompts();
    const QString filter = QString::fromLatin1(kProjectFilter);
    std::optional<QString> chosen;
    switch (mode) {
    case DialogMode::OpenProject:
        chosen = prompts.openFileName(QStringLiteral("Open Data File"), filter, QString::fromLatin1(kProjectSuffix));
        break;
    case DialogMode::SaveProjectAs:
        chosen = prompts.saveFileName(QStringLiteral("Save Data File As"), m_document.currentFileName(), filter,
                                      QString::fromLatin1(kProjectSuffix));
        break;
    }
    if (!chosen || chosen->isEmpty())
        return true;
    m_document.setCurrentFileName(*chosen);
    return false;
}

void FileCommands::New()
{
    if (!ConfirmSaveChanges())
        return;
    m_document.resetToUntitled();
    m_refill.RefillControls();
}

void FileCommands::Open()
{
    if (!ConfirmSaveChanges() || ChooseFileName(DialogMode::OpenProject))
        return;
    loadChosenFile();
}

void FileCommands::OpenFile(const QString &path)
{
    if (!ConfirmSaveChanges())
        return;
    m_document.setCurrentFileName(path);
    loadChosenFile();
}

void FileCommands::OpenFromOutside(const QString &path)
{
    const Result<ProjectRecord> read = loadProjectFile(path.toStdString());
    const Status showable = read ? showableRecord(read.value()) : Status(read.error());
    if (!showable) {
        m_document.prompts().warning(path + u'\n' + QString::fromStdString(showable.error().text) + u'\n'
                                     + QStringLiteral("The open project stays as it is."));
        return;
    }
    OpenFile(path);
}

void FileCommands::loadChosenFile()
{
    m_document.LoadOrResetProject();
    const bool loaded = !m_document.isUntitled();
    m_refill.RefillControls();
    // A refill that fails resets the project to "Untitled".
    if (loaded && !m_document.isUntitled() && m_fileUsed)
        m_fileUsed(m_document.currentFileName());
}

void FileCommands::saveAndTell()
{
    m_document.SaveProject();
    if (!m_document.isUntitled() && m_fileUsed)
        m_fileUsed(m_document.currentFileName());
}

void FileCommands::Save()
{
    if (!m_document.session().docChanged)
        return;
    if (m_document.isUntitled() && ChooseFileName(DialogMode::SaveProjectAs))
        return;
    saveAndTell();
}

void FileCommands::SaveAs()
{
    if (ChooseFileName(DialogMode::SaveProjectAs))
        return;
    saveAndTell();
}

} // namespace kelvane
