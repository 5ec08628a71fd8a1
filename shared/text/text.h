#pragma once

// Texts as the Qt layers handle them.

#include <QString>

#include <string_view>

namespace kelvane {

// The core keeps its texts as UTF-8 std::string; the Qt layers show them
// as QString. The one conversion between the two.
inline QString qtext(std::string_view text)
{
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// A name without its trailing spaces. The project file pads its names with
// spaces, so names are compared, looked up and stored without them
// ("Felt   " is "Felt"). Only the space counts: a trailing tab or no-break
// space is part of the name.
QString withoutTrailingSpaces(const QString &name);

} // namespace kelvane
