#pragma once

// Every control of the input screens has one piece of change handling: it
// stores the control's value in the record, marks the project changed and
// updates whatever depends on the value. It runs once after every change,
// however it is made: the mouse, the keyboard, an assistive technology's
// actions (Toggle, Press, a text edit), a plain set. The program sets
// controls through the helpers below, which run the handling once even
// when the control already holds the value (Qt emits nothing then); the
// refill relies on that to bring the caches, derived labels and shown or
// hidden controls in line with a newly loaded project. What a list's
// model does by itself (a reload of a shared reference list, entries
// added or removed) and a list left without an entry run nothing, so a
// reload never runs a screen's handling behind its back.

#include "model/result.h"

#include <QString>

#include <functional>

class QCheckBox;
class QComboBox;
class QLineEdit;

namespace kelvane {

class UserPrompts;

using ChangeHandling = std::function<void()>;

// Ties the handling to the control (a list: after its model is set). An exception escaping the handling is
// shown as a warning and ends it, so no edit can take the program down.
void onChange(QLineEdit *box, UserPrompts &prompts, ChangeHandling handling);
void onChange(QComboBox *list, UserPrompts &prompts, ChangeHandling handling);
void onChange(QCheckBox *check, UserPrompts &prompts, ChangeHandling handling);

// The program's settings. Each runs the control's handling once.
void setControlText(QLineEdit *box, const QString &text);
void setControlChecked(QCheckBox *check, bool checked);
// Fails, leaving the list and the record untouched, when `position` lies
// outside the list.
Status setControlPosition(QComboBox *list, int position);

} // namespace kelvane
