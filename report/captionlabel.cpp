/*
 * Makes a caption cell act as a push control: mouse press and release emit pressed and released
 * for any button, and clicked only for a left release inside the cell. Space, Return or Enter do
 * the same from the keyboard.
 */
#include "report/captionlabel.h"

#include <QKeyEvent>
#include <QMouseEvent>

namespace kelvane {

void CaptionLabel::mousePressEvent(QMouseEvent *event)
{
    event->accept();
    Q_EMIT pressed();
}

void CaptionLabel::mouseReleaseEvent(QMouseEvent *event)
{
    event->accept();
    Q_EMIT released();
    // A press dragged off the cell ends with released but no clicked.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        Q_EMIT clicked();
}

namespace {

bool activates(const QKeyEvent *event)
{
    return event->key() == Qt::Key_Space || event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
}

} // namespace

void CaptionLabel::keyPressEvent(QKeyEvent *event)
{
    if (!activates(event)) {
        CellLabel::keyPressEvent(event);
        return;
    }
    event->accept();
    if (!event->isAutoRepeat())
        Q_EMIT pressed();
}

void CaptionLabel::keyReleaseEvent(QKeyEvent *event)
{
    // Auto-repeated releases go to the base class, so a held key emits clicked once, on its final
    // release.
    if (!activates(event) || event->isAutoRepeat()) {
        CellLabel::keyReleaseEvent(event);
        return;
    }
    event->accept();
    Q_EMIT released();
    Q_EMIT clicked();
}

} // namespace kelvane
