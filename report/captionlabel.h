#pragma once

#include "report/celllabel.h"

namespace kelvane {

// A table caption (a cell of the report tables) that answers the mouse: pressed and released for any
// button, clicked when the left button is released over it. With the
// focus, Space or Enter does the same as the left button.
class CaptionLabel : public CellLabel {
    Q_OBJECT
public:
    using CellLabel::CellLabel;

Q_SIGNALS:
    void pressed();
    void released();
    void clicked();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;
};

} // namespace kelvane
