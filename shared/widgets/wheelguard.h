#pragma once

class QWidget;

namespace kelvane {

// A list or a spin box on a page that scrolls: turned over it while the
// user scrolls the page, the wheel scrolls the page. The control takes
// the wheel only while it has the focus, and the wheel never gives it the
// focus.
void takeWheelOnlyWithFocus(QWidget &control);

} // namespace kelvane
