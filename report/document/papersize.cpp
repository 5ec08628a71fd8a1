#include "report/document/papersize.h"

#include <QByteArray>

#include <algorithm>
#include <array>

namespace kelvane {

QPageSize localePaper(const QLocale &locale)
{
    // The territories whose locales the C library gives Letter paper.
    static constexpr std::array kLetter = {
        QLocale::UnitedStates, QLocale::Canada,     QLocale::Mexico,     QLocale::PuertoRico, QLocale::Philippines,
        QLocale::Chile,        QLocale::Colombia,   QLocale::Venezuela,  QLocale::CostaRica,  QLocale::Guatemala,
        QLocale::Panama,       QLocale::DominicanRepublic, QLocale::ElSalvador, QLocale::Nicaragua,
    };
    const bool letter = std::find(kLetter.begin(), kLetter.end(), locale.territory()) != kLetter.end();
    return QPageSize(letter ? QPageSize::Letter : QPageSize::A4);
}

QPageSize paperSize(const QLocale &locale, const std::optional<QPageSize> &printerDefault,
                    const std::optional<QPageSize> &chosen)
{
    if (chosen && chosen->isValid())
        return *chosen;
    if (printerDefault && printerDefault->isValid())
        return *printerDefault;
    return localePaper(locale);
}

QLocale paperLocale()
{
    for (const char *variable : {"LC_ALL", "LC_PAPER", "LANG"}) {
        QByteArray value = qgetenv(variable);
        if (value.isEmpty())
            continue;
        // "en_US.UTF-8@euro" → "en_US"
        const qsizetype end = value.indexOf('.') >= 0 ? value.indexOf('.') : value.indexOf('@');
        if (end >= 0)
            value.truncate(end);
        if (value == "C" || value == "POSIX")
            break;
        return QLocale(QString::fromLatin1(value));
    }
    return QLocale::system();
}

QString paperKey(const QPageSize &paper) { return paper.key(); }

std::optional<QPageSize> paperFromKey(const QString &key)
{
    if (key.isEmpty())
        return std::nullopt;
    for (int id = 0; id <= QPageSize::LastPageSize; ++id) {
        const QPageSize paper(static_cast<QPageSize::PageSizeId>(id));
        if (paper.key() == key)
            return paper;
    }
    return std::nullopt;
}

} // namespace kelvane
