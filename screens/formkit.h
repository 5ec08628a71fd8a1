#pragma once

// The few kinds of widget the input screens are made of, built alike on
// every screen.

#include "model/lists.h"
#include "shared/text/text.h"

#include <QList>
#include <QString>

#include <initializer_list>
#include <string_view>

class QAbstractItemModel;
class QComboBox;
class QGridLayout;
class QLabel;
class QWidget;

namespace kelvane {

// "txtIsolCount(3)": the name of member `index` of a control array.
QString indexedName(const char *control, int index);

// Every row of the screens' grids has this height, so rows of controls
// that sit in panels (which show and hide as a whole) line up with the
// captions beside them.
int rowHeight();

// A grid with the screens' spacing; `margins` false for a panel inside a grid.
QGridLayout *screenGrid(QWidget *owner, bool margins);

// A row or column caption.
QLabel *caption(const QString &text, QWidget *parent);
QLabel *columnHeading(const QString &text, QWidget *parent);

// A label that shows a value the screen derives (orientation, height and
// length of the further walls): framed like a read-only field.
QLabel *valueLabel(const QString &name, QWidget *parent);

// A drop-down list that cannot be typed into. `fill` fills one with a
// fixed list of texts and leaves it without a selection.
QComboBox *dropDown(const QString &name, QWidget *parent);
void fill(QComboBox *list, ListTexts texts);

// A drop-down list of a reference table, sharing the table's one model.
// Its width comes from `minimumChars`, never from measuring the entries:
// a table may hold twenty thousand names.
QComboBox *referenceDropDown(const QString &name, QAbstractItemModel *model, int minimumChars, QWidget *parent);

// What a screen reader announces for a control ("Wall 2 length"). This
// desktop's accessibility bridge announces a drop-down list by its entry,
// so a list carries its name in its description as well.
void setAccessibleLabel(QWidget *control, const QString &name);

// The name of a control in a grid column: the column, then the row's
// caption in small letters, without repeating the column's own word
// ("Wall 2" and "Length": "Wall 2 length"; "Aperture 3" and "Aperture
// Height": "Aperture 3 height").
QString columnControlName(const QString &column, const QString &caption);

// Hidden or shown, the widget keeps its place, so the grid does not jump.
void keepPlaceWhenHidden(QWidget *widget);

// Tab moves through the widgets in this order.
void chainTabOrder(std::initializer_list<QWidget *> widgets);
void chainTabOrder(const QList<QWidget *> &widgets);

} // namespace kelvane
