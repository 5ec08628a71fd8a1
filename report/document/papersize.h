#pragma once

// Which paper a print or a PDF goes on. The user's own choice comes
// first (the printer setup dialog's, kept in the settings), then the
// default of the printer printed on, then the custom where the user lives:
// Letter in the United States, Canada, Mexico and the other countries of
// the Americas that use it, and the Philippines; A4 everywhere else.

#include <QLocale>
#include <QPageSize>

#include <optional>

namespace kelvane {

QPageSize paperSize(const QLocale &locale, const std::optional<QPageSize> &printerDefault,
                    const std::optional<QPageSize> &chosen);

// The locale whose paper custom applies: the environment's LC_ALL,
// LC_PAPER or LANG as the C library reads them, else the system's.
QLocale paperLocale();

// The paper the locale's custom uses: Letter or A4.
QPageSize localePaper(const QLocale &locale);

// The key a paper is stored under ("A4", "Letter") and back; nullopt for
// an empty or unknown key.
QString paperKey(const QPageSize &paper);
std::optional<QPageSize> paperFromKey(const QString &key);

} // namespace kelvane
