#include "app/mdinavigator.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QVariant>

namespace kelvane {

namespace {

bool canTakeFocus(const QWidget *w, const QWidget *within)
{
    return w && w != within && within->isAncestorOf(w) && w->isVisible() && w->isEnabled() &&
           (w->focusPolicy() & Qt::TabFocus);
}

constexpr char kLastFocusProperty[] = "lastFocusedField";

QWidget *lastFocusIn(QWidget *content)
{
    return qvariant_cast<QPointer<QWidget>>(content->property(kLastFocusProperty)).data();
}

// Follows the focus, so that focusScreenIn() knows which field of a
// screen had it last after another screen has had it.
void followFocusOf(QMdiSubWindow *window)
{
    QObject::connect(qApp, &QApplication::focusChanged, window, [window](QWidget *, QWidget *now) {
        QWidget *content = window->widget();
        if (content && now && content->isAncestorOf(now))
            content->setProperty(kLastFocusProperty, QVariant::fromValue(QPointer<QWidget>(now)));
    });
}

} // namespace

void focusScreenIn(QMdiSubWindow *window)
{
    if (!window || !window->widget())
        return;
    QWidget *content = window->widget();
    for (QWidget *last : {lastFocusIn(content), content->focusWidget()}) {
        if (canTakeFocus(last, content)) {
            last->setFocus(Qt::OtherFocusReason);
            return;
        }
    }
    for (QWidget *w = content->nextInFocusChain(); w && w != content; w = w->nextInFocusChain()) {
        // A screen's own scrolling page is no field.
        if (canTakeFocus(w, content) && !qobject_cast<QAbstractScrollArea *>(w)) {
            w->setFocus(Qt::OtherFocusReason);
            return;
        }
    }
}

MdiNavigator::MdiNavigator(QMdiArea &area) : m_area(area) {}

void MdiNavigator::addScreen(const QString &name, Screen *screen, QMdiSubWindow *window)
{
    m_screens.insert(name, Entry{screen, window});
    followFocusOf(window);
}

Screen *MdiNavigator::screen(const QString &name) const
{
    return m_screens.value(name).screen;
}

QMdiSubWindow *MdiNavigator::window(const QString &name) const
{
    return m_screens.value(name).window;
}

Screen *MdiNavigator::screenIn(const QMdiSubWindow *window) const
{
    if (!window)
        return nullptr;
    for (const Entry &e : m_screens) {
        if (e.window == window)
            return e.screen;
    }
    return nullptr;
}

QWidget *MdiNavigator::control(const QString &screen, const QString &control) const
{
    Screen *s = this->screen(screen);
    if (!s)
        return nullptr;
    return s->findChild<QWidget *>(control);
}

void MdiNavigator::showAndFocus(const QString &screen, QWidget *control)
{
    QMdiSubWindow *w = window(screen);
    if (!w)
        return;
    m_area.setActiveSubWindow(w);
    if (control)
        control->setFocus(Qt::OtherFocusReason);
}

void MdiNavigator::show(const QString &screen)
{
    QMdiSubWindow *w = window(screen);
    if (!w)
        return;
    m_area.setActiveSubWindow(w);
    if (!w->isAncestorOf(QApplication::focusWidget()))
        focusScreenIn(w);
}

} // namespace kelvane
