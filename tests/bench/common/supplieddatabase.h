#pragma once

// A private copy of the supplied world database for a benchmark: the
// program folder's file may be held, for exclusive use, by another run.
// The including target defines KELVANE_PROGRAM_DIR.

#include "refdb/schema/schema.h"
#include "shared/text/text.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace kelvane::bench {

inline QString suppliedDatabase(const QTemporaryDir &dir)
{
    const QString source =
        QDir(QStringLiteral(KELVANE_PROGRAM_DIR)).filePath(qtext(schema::kWorldDatabaseFile));
    const QString copy = dir.filePath(QStringLiteral("supplied.mdb"));
    if (!QFile::copy(source, copy))
        qFatal("cannot copy %s", qPrintable(source));
    return copy;
}

} // namespace kelvane::bench
