#include "shared/text/text.h"

namespace kelvane {

QString withoutTrailingSpaces(const QString &name)
{
    qsizetype n = name.size();
    while (n > 0 && name.at(n - 1) == u' ')
        --n;
    return name.left(n);
}

} // namespace kelvane
