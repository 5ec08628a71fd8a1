#pragma once

#include <QLabel>

namespace kelvane {

// A table caption that answers the mouse: pressed and released for any
// button, clicked when the left button is released over it.
class CaptionLabel : public QLabel {
    Q_OBJECT
public:
    using QLabel::QLabel;

Q_SIGNALS:
    void pressed();
    void released();
    void clicked();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
};

} // namespace kelvane
