#include "shared/widgets/selectalledit.h"

#include <QApplication>
#include <QFocusEvent>
#include <QMouseEvent>

namespace kelvane {

bool movesBetweenControls(Qt::FocusReason reason)
{
    return reason != Qt::PopupFocusReason && reason != Qt::ActiveWindowFocusReason;
}

void SelectAllEdit::focusInEvent(QFocusEvent *event)
{
    QLineEdit::focusInEvent(event);
    if (!movesBetweenControls(event->reason()))
        return;
    m_textOnEntry = text();
    selectAll();
    // The press that brought the focus is delivered after this event.
    m_selectOnPress = event->reason() == Qt::MouseFocusReason;
}

void SelectAllEdit::focusOutEvent(QFocusEvent *event)
{
    QLineEdit::focusOutEvent(event);
    m_selectOnPress = false;
    m_holdSelection = false;
    if (movesBetweenControls(event->reason()) && !LeavingPaused::active())
        Q_EMIT focusMovedAway();
}

void SelectAllEdit::mousePressEvent(QMouseEvent *event)
{
    QLineEdit::mousePressEvent(event);
    if (m_selectOnPress && event->button() == Qt::LeftButton) {
        selectAll();
        m_holdSelection = true;
        m_pressPos = event->position().toPoint();
    }
    m_selectOnPress = false;
}

void SelectAllEdit::mouseMoveEvent(QMouseEvent *event)
{
    if (m_holdSelection) {
        // A hand that trembles while clicking keeps the whole text
        // selected; a real drag selects from where it started.
        if ((event->position().toPoint() - m_pressPos).manhattanLength() < QApplication::startDragDistance())
            return;
        m_holdSelection = false;
        setCursorPosition(cursorPositionAt(m_pressPos));
    }
    QLineEdit::mouseMoveEvent(event);
}

void SelectAllEdit::mouseReleaseEvent(QMouseEvent *event)
{
    m_holdSelection = false;
    QLineEdit::mouseReleaseEvent(event);
}

} // namespace kelvane
