#include "shared/programfolders.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace kelvane {
namespace {

// The file that tells a folder of Kelvane's read-only files: every
// program folder holds the report template.
constexpr auto kMarkerFile = "kelvprint.rpt";

bool holdsProgramFiles(const QString &folder)
{
    return QFileInfo(QDir(folder).filePath(QString::fromLatin1(kMarkerFile))).isFile();
}

QString withSeparator(const QString &folder)
{
    return programFolder(QDir::cleanPath(folder));
}

} // namespace

QString programFolder(const QString &applicationDirPath)
{
    QString folder = QDir::toNativeSeparators(applicationDirPath.trimmed());
    if (!folder.endsWith(QDir::separator()))
        folder += QDir::separator();
    return folder;
}

ProgramFolders locateProgramFolders(const QString &applicationDirPath, const QString &dataFromBin)
{
    ProgramFolders folders;
    const QString beside = programFolder(applicationDirPath);
    const QString installed = QDir(QDir::cleanPath(applicationDirPath)).filePath(dataFromBin);
    if (!holdsProgramFiles(beside) && !dataFromBin.isEmpty() && holdsProgramFiles(installed)) {
        // An installed tree is shared by every user, even one who may
        // write to it (root): each keeps a copy of what the program writes.
        folders.appPath = withSeparator(installed);
        folders.perUser = true;
    } else {
        // A build or a portable folder: the program writes beside itself,
        // unless its folder is read-only.
        folders.appPath = beside;
        const QFileInfo folder(beside);
        folders.perUser = folder.exists() && !folder.isWritable();
    }
    folders.dataPath = folders.perUser
                           ? withSeparator(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation))
                           : folders.appPath;
    return folders;
}

ProgramFolders locateProgramFolders(const QString &applicationDirPath)
{
    return locateProgramFolders(applicationDirPath, QStringLiteral(KELVANE_DATA_FROM_BIN));
}

} // namespace kelvane
