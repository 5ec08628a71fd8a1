#pragma once

// The customer and project information as the Report screen's boxes hold
// it, without a widget: the rules the boxes follow, so the command-line
// tool reports the same texts as the screen.

#include "model/fixedtext.h"

#include <QString>

#include <string>

namespace kelvane {

// The record's form of a shown text and back ("\n" <-> "\r\n"; a lone CR,
// a paragraph or a line separator also counts as a line break).
QString infoStoredForm(const QString &shown);
QString infoShownForm(const QString &stored);
int infoStoredLength(const QString &shown);

// The longest start of `text` (shown form) that fits `room` stored
// characters, never splitting a surrogate pair.
QString infoFitting(const QString &text, int room);

// What a box of `maxLength` stored characters shows, and hands to the
// print table, once the refill has set it to `text` (the record's field
// without its trailing spaces). A text box gives a no-break space back
// as a plain space.
QString infoBoxText(const QString &text, int maxLength);

// The same for a record's field (CustomerInfo, ProjectInfo), UTF-8.
template <std::size_t N>
std::string infoBoxText(const FixedText<N> &field)
{
    return infoBoxText(QString::fromStdString(field.trimmedUtf8()), static_cast<int>(N)).toStdString();
}

} // namespace kelvane
