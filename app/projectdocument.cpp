#include "app/projectdocument.h"

#include "model/projectfile.h"
#include "units/controlwords.h"
#include "shared/filenames.h"
#include "shared/userprompts.h"

#include <QDir>

namespace kelvane {

QString captionFor(const QString &currentFileName)
{
    // The name as the system writes paths ("C:\Projects\office.rcf" on
    // Windows), however it reached us. A literal "[*]" in a path would
    // otherwise be taken as Qt's modified-marker placeholder and vanish
    // from the caption.
    QString name = QDir::toNativeSeparators(shownFileName(currentFileName));
    name.replace(QStringLiteral("[*]"), QStringLiteral("[*][*]"));
    return QString::fromLatin1(kProgramTitle) + QStringLiteral(" - ") + name;
}

ProjectDocument::ProjectDocument(Session &session, UserPrompts &prompts, QObject *parent)
    : QObject(parent), m_session(session), m_prompts(prompts)
{
}

QString ProjectDocument::currentFileName() const
{
    return fileNameFromBytes(m_session.currentFileName);
}

void ProjectDocument::setCurrentFileName(const QString &name)
{
    m_session.currentFileName = fileNameToBytes(name);
}

bool ProjectDocument::isUntitled() const
{
    return m_session.currentFileName == kUntitled;
}

QString ProjectDocument::failureText(const Error &error) const
{
    // The system's text alone ("Permission denied") does not say which
    // file; the name goes first, as in the refill's message.
    return shownFileName(currentFileName()) + u'\n' + QString::fromStdString(error.text);
}

void ProjectDocument::LoadOrResetProject()
{
    m_exact.forget();
    if (isUntitled()) {
        m_session.record = defaultProject();
    } else {
        auto loaded = loadProjectFile(m_session.currentFileName);
        if (loaded) {
            m_session.record = loaded.value();
        } else {
            m_prompts.warning(failureText(loaded.error()) + u'\n' + QString::fromUtf8(kNewProjectStandsIn));
            kelvane::resetToUntitled(m_session);
        }
    }
    Q_EMIT captionChanged(caption());
}

void ProjectDocument::SaveProject()
{
    if (!isUntitled()) {
        // A look in American units is no change: what it only rounded is
        // saved as it was.
        const Status saved = saveProjectFile(m_session.currentFileName, m_exact.exact(m_session.record));
        if (saved) {
            m_session.markUnchanged();
        } else {
            m_prompts.warning(failureText(saved.error()));
            m_session.currentFileName = std::string(kUntitled);
        }
    }
    Q_EMIT captionChanged(caption());
}

void ProjectDocument::resetToUntitled()
{
    m_exact.forget();
    kelvane::resetToUntitled(m_session);
    Q_EMIT captionChanged(caption());
}

} // namespace kelvane
