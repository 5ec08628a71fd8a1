#include "report/captionlabel.h"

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
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        Q_EMIT clicked();
}

} // namespace kelvane
