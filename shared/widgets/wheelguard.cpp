#include "shared/widgets/wheelguard.h"

#include <QEvent>
#include <QWidget>

namespace kelvane {
namespace {

class WheelGuard : public QObject {
public:
    explicit WheelGuard(QObject *owner) : QObject(owner) {}

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::Wheel)
            return false;
        const auto *control = qobject_cast<QWidget *>(watched);
        if (!control || control->hasFocus())
            return false;
        // Not taken here: the event goes on to the page around it.
        event->ignore();
        return true;
    }
};

} // namespace

void takeWheelOnlyWithFocus(QWidget &control)
{
    control.setFocusPolicy(Qt::StrongFocus);
    control.installEventFilter(new WheelGuard(&control));
}

} // namespace kelvane
