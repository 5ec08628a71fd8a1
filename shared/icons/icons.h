#pragma once

#include <QIcon>
#include <QImage>
#include <QString>

namespace kelvane {

// The program's icon: a room with a thermometer.
QIcon programIcon();

// The same at any size, drawn for it (the desktop's icon files).
QImage programIconImage(int size);

// The image of a toolbar button ("New", "Open", "Save", "Print"): the
// desktop theme's icon when the theme has one, otherwise a drawn one, so
// the toolbar never shows an empty button. Other keys have no image.
QIcon toolbarIcon(const QString &key);

} // namespace kelvane
