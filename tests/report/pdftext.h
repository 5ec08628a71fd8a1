#pragma once

// Reads back what a PDF says, with poppler's command-line tools: the text
// of every page (pages separated by form feeds) and the page count.

#include <QList>
#include <QProcess>
#include <QRegularExpression>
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

// The first page's size in points, "595 x 842", or empty.
inline QString pdfPageSize(const QString &path)
{
    QProcess p;
    p.start(QStringLiteral("pdfinfo"), {path});
    if (!p.waitForFinished(30000) || p.exitCode() != 0)
        return QString();
    static const QRegularExpression size(QStringLiteral(R"(Page size:\s+([\d.]+ x [\d.]+) pts)"));
    return size.match(QString::fromUtf8(p.readAllStandardOutput())).captured(1);
}

// A word of a page's text layer with its box, in points from the page's
// top left corner.
struct PdfWord {
    int page = 0;  // from 1
    QString text;
    double top = 0;
    double bottom = 0;
};

// Every word of the PDF with its box (pdftotext -bbox), and each page's
// height in points.
inline QList<PdfWord> pdfWords(const QString &path, QList<double> *pageHeights = nullptr)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), path, QStringLiteral("-")});
    if (!p.waitForFinished(30000) || p.exitCode() != 0)
        return {};
    QList<PdfWord> words;
    int page = 0;
    static const QRegularExpression pageRe(QStringLiteral(R"re(<page width="([\d.]+)" height="([\d.]+)")re"));
    static const QRegularExpression wordRe(
        QStringLiteral(R"re(<word xMin="[\d.-]+" yMin="([\d.-]+)" xMax="[\d.-]+" yMax="([\d.-]+)">(.*)</word>)re"));
    for (const QString &line : QString::fromUtf8(p.readAllStandardOutput()).split(QLatin1Char('\n'))) {
        if (const auto m = pageRe.match(line); m.hasMatch()) {
            ++page;
            if (pageHeights)
                pageHeights->append(m.captured(2).toDouble());
        } else if (const auto w = wordRe.match(line); w.hasMatch()) {
            words.append({page, w.captured(3), w.captured(1).toDouble(), w.captured(2).toDouble()});
        }
    }
    return words;
}

// Collapses runs of blanks, so a check does not depend on column spacing.
inline QString squeezed(const QString &text) { return text.simplified(); }

} // namespace kelvane::test
