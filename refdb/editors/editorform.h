#pragma once

// The window of a reference record editor, built from its field table:
// the "Current Record" frame with a label and a box for the name and for
// each field (a remark beside the label where the field has one), the
// command buttons, the record navigator and the line for entry notes.
// Building only: what the boxes do is EditorBoxes', what the commands do
// is RecordEditor's.

#include "units/units.h"

#include <vector>

class QDialog;
class QPushButton;

namespace kelvane {

struct EditorSpec;
class RecordNavigator;
class SelectAllEdit;

struct EditorForm {
    std::vector<SelectAllEdit *> boxes;  // the name box first, then the fields in table order
    QPushButton *find = nullptr;
    QPushButton *add = nullptr;
    QPushButton *remove = nullptr;
    QPushButton *close = nullptr;
    RecordNavigator *navigator = nullptr;

    // Lays the window out in `dialog`, its labels in `units`; the name box
    // has the focus.
    static EditorForm build(QDialog &dialog, const EditorSpec &spec, UnitSystem units);
};

} // namespace kelvane
