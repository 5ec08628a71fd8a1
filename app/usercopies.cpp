#include "app/usercopies.h"

#include "shared/settings.h"
#include "refdb/database.h"
#include "refdb/dberror.h"
#include "refdb/schema/schema.h"
#include "shared/userprompts.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace kelvane {
namespace {

constexpr auto kCopiesGroup = "UserCopies";
constexpr auto kDamagedSuffix = ".damaged";

bool wasCopied(const QString &name)
{
    const auto stored = ReadSetting(QString::fromLatin1(kCopiesGroup), name);
    return stored && !stored.value().isEmpty();
}

void markCopied(const QString &name)
{
    if (!wasCopied(name))
        (void)WriteSetting(QString::fromLatin1(kCopiesGroup), name, QStringLiteral("1"));
}

Error copyError(const QString &from, const QString &to, const QString &reason)
{
    return Error{0, QStringLiteral("Cannot copy \"%1\" to \"%2\": %3.").arg(from, to, reason).toStdString()};
}

// Copies through a temporary name, so a half-written copy never stands
// under the real name.
Status copyOriginal(const ProgramFolders &folders, const QString &name)
{
    const QString original = folders.originalFile(name);
    const QString target = folders.dataFile(name);
    if (!QDir().mkpath(folders.dataPath))
        return copyError(original, target, QStringLiteral("the folder cannot be created"));
    const QString part = target + QStringLiteral(".part");
    QFile::remove(part);
    QFile source(original);
    if (!source.copy(part))
        return copyError(original, target, source.errorString());
    QFile copy(part);
    copy.setPermissions(copy.permissions() | QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    if (!copy.rename(target)) {
        const QString reason = copy.errorString();
        QFile::remove(part);
        return copyError(original, target, reason);
    }
    return success();
}

QString describe(const QString &name)
{
    return name == QString::fromUtf8(schema::kPrintDatabaseFile.data(), schema::kPrintDatabaseFile.size())
               ? QStringLiteral("print database")
               : QStringLiteral("reference database");
}

} // namespace

QStringList referenceTables()
{
    QStringList tables;
    for (const schema::Table *table : schema::kReferenceTables)
        tables << QString::fromUtf8(table->name.data(), table->name.size());
    return tables;
}

QStringList printTables()
{
    return {QString::fromUtf8(schema::kTotalsTable.data(), schema::kTotalsTable.size())};
}

CopyCheck checkDatabaseFile(const QString &path, const QStringList &tables)
{
    if (!QFileInfo::exists(path))
        return {CopyState::Missing, {}};
    const auto damaged = [](const Error &error) { return CopyCheck{CopyState::Damaged, errorText(error)}; };
    auto db = Database::open(path, Database::Mode::Shared);
    if (!db)
        return db.error().code == DbError::Busy ? CopyCheck{} : damaged(db.error());
    for (const QString &table : tables) {
        if (auto fields = db.value()->fieldNames(table); !fields)
            return fields.error().code == DbError::Busy ? CopyCheck{} : damaged(fields.error());
    }
    auto check = db.value()->exec(QStringLiteral("PRAGMA quick_check"));
    if (!check)
        return check.error().code == DbError::Busy ? CopyCheck{} : damaged(check.error());
    QSqlQuery &rows = check.value();
    if (rows.next() && rows.value(0).toString() != QLatin1String("ok"))
        return {CopyState::Damaged, rows.value(0).toString()};
    return {};
}

QString damagedCopyName(const QString &path)
{
    // Every earlier copy stays: the first free name of the row.
    const QString first = path + QString::fromLatin1(kDamagedSuffix);
    QString name = first;
    for (int n = 2; QFileInfo(name).exists() || QFileInfo(name).isSymLink(); ++n)
        name = first + u'-' + QString::number(n);
    return name;
}

Result<QString> restoreUserCopy(const ProgramFolders &folders, const QString &name)
{
    const QString target = folders.dataFile(name);
    QString kept;
    if (QFileInfo::exists(target)) {
        kept = damagedCopyName(target);
        // Never deleted: a copy that cannot be moved aside stops the restore.
        if (!QFile::rename(target, kept))
            return copyError(folders.originalFile(name), target,
                             QStringLiteral("the damaged file cannot be kept as \"%1\"").arg(kept));
    }
    if (Status copied = copyOriginal(folders, name); !copied)
        return copied.error();
    markCopied(name);
    return kept;
}

void prepareUserCopy(const ProgramFolders &folders, const QString &name, const QStringList &tables,
                     UserPrompts &prompts)
{
    if (!folders.perUser)
        return;
    const QString path = folders.dataFile(name);
    const CopyCheck check = checkDatabaseFile(path, tables);
    QString question;
    switch (check.state) {
    case CopyState::Sound:
        markCopied(name);
        return;
    case CopyState::Missing:
        if (!wasCopied(name)) {
            if (Status copied = copyOriginal(folders, name); !copied)
                prompts.warning(errorText(copied.error()));
            else
                markCopied(name);
            return;
        }
        question = QStringLiteral("Your copy of the %1 \"%2\" is missing.\n\n"
                                  "Make a new copy from the one installed with the program? "
                                  "Changes made to your copy with the editors are lost.")
                       .arg(describe(name), path);
        break;
    case CopyState::Damaged:
        question = QStringLiteral("Your copy of the %1 \"%2\" is damaged:\n%3\n\n"
                                  "Restore it from the one installed with the program? Changes made to "
                                  "your copy with the editors are lost; the damaged file is kept as \"%4\".")
                       .arg(describe(name), path, check.reason, damagedCopyName(path));
        break;
    }
    if (prompts.question(question, false) != UserPrompts::Answer::Yes)
        return;
    const Result<QString> restored = restoreUserCopy(folders, name);
    if (!restored)
        prompts.warning(errorText(restored.error()));
    else if (!restored.value().isEmpty())
        prompts.information(QStringLiteral("Your copy of the %1 was restored. The damaged file is kept as \"%2\".")
                                .arg(describe(name), restored.value()));
}

} // namespace kelvane
