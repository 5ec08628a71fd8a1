#pragma once

// Reads back what a PDF says, with poppler's command-line tools: the text
// of every page (pages separated by form feeds) and the page count.

#include <QProcess>
#include <QString>
#include <QStringList>

namespace kelvane::test {

inline QString pdfText(const QString &path)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), path, QStringLiteral("-")});
    if (!p.waitForFinished(30000) || p.exitCode() != 0)
        return QString();
    return QString::fromUtf8(p.readAllStandardOutput());
}

// The page count from pdfinfo, or -1 when it cannot be read.
inline int pdfPageCount(const QString &path)
{
    QProcess p;
    p.start(QStringLiteral("pdfinfo"), {path});
    if (!p.waitForFinished(30000) || p.exitCode() != 0)
        return -1;
    const QStringList lines = QString::fromUtf8(p.readAllStandardOutput()).split(QLatin1Char('\n'));
    for (const QString &line : lines) {
        if (line.startsWith(QLatin1String("Pages:")))
            return line.mid(6).trimmed().toInt();
    }
    return -1;
}

// Collapses runs of blanks, so a check does not depend on column spacing.
inline QString squeezed(const QString &text) { return text.simplified(); }

} // namespace kelvane::test
