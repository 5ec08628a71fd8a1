#pragma once

// File names as the system hands them over. On Linux a name is bytes that
// need not be UTF-8 (an old archive, another locale); such a name must
// still open the very file it names. Bytes that are not UTF-8 are carried
// in a QString as lone surrogates U+DC80..U+DCFF, one per byte, which no
// real text contains, and turned back into the same bytes on the way out.
// What a person reads shows them as the replacement character.

#include <QString>

#include <string>
#include <string_view>

namespace kelvane {

QString fileNameFromBytes(std::string_view bytes);
std::string fileNameToBytes(const QString &name);

// The name for people: every carried byte as U+FFFD.
QString shownFileName(const QString &name);

} // namespace kelvane
