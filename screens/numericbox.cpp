#include "screens/numericbox.h"

#include "refdb/appcontext.h"
#include "screens/controlhandling.h"

#include <QApplication>
#include <QFocusEvent>
#include <QMouseEvent>

namespace kelvane {
namespace {

// Focus that leaves for a context menu or another application, and comes
// back from them, is no entering or leaving of the box.
bool movesBetweenControls(Qt::FocusReason reason)
{
    return reason != Qt::PopupFocusReason && reason != Qt::ActiveWindowFocusReason;
}

} // namespace

NumericBox::NumericBox(AppContext &context, const BoxSpec &spec, int index, QWidget *parent)
    : QLineEdit(parent), m_context(context), m_spec(spec), m_index(index)
{
    setObjectName(QString::fromStdString(controlName(spec, index)));
    onChange(this, context.prompts, [this] { handleEdit(); });
}

void NumericBox::refill()
{
    const Session &s = m_context.session;
    const int32_t stored = fieldValue(s.record, m_spec.field, m_index);
    setControlText(this, QString::fromStdString(shownText(stored, m_spec.quantity, s.units)));
}

void NumericBox::handleEdit()
{
    Session &s = m_context.session;
    const auto stored = storedFromText(text().toStdString(), m_spec.quantity, s.units);
    if (!stored) {
        setControlText(this, QString());
        return;
    }
    fieldRef(s.record, m_spec.field, m_index) = *stored;
    s.docChanged = true;
    // An empty box stores 0; if even that overflows a derived value, the
    // box stays empty rather than being emptied again and again.
    if (m_sideEffect && !m_sideEffect() && !text().isEmpty())
        setControlText(this, QString());
}

void NumericBox::handleLeave()
{
    const Session &s = m_context.session;
    setControlText(this, QString::fromStdString(textOnLeave(m_spec, m_index, s.record, text().toStdString(), s.units)));
}

void NumericBox::focusInEvent(QFocusEvent *event)
{
    QLineEdit::focusInEvent(event);
    if (!movesBetweenControls(event->reason()))
        return;
    selectAll();
    // The press that brought the focus is delivered after this event and
    // would put the cursor where the mouse is.
    m_selectOnPress = event->reason() == Qt::MouseFocusReason;
}

void NumericBox::focusOutEvent(QFocusEvent *event)
{
    QLineEdit::focusOutEvent(event);
    m_selectOnPress = false;
    m_holdSelection = false;
    if (movesBetweenControls(event->reason()))
        handleLeave();
}

void NumericBox::mousePressEvent(QMouseEvent *event)
{
    QLineEdit::mousePressEvent(event);
    if (m_selectOnPress && event->button() == Qt::LeftButton) {
        selectAll();
        m_holdSelection = true;
        m_pressPos = event->position().toPoint();
    }
    m_selectOnPress = false;
}

void NumericBox::mouseMoveEvent(QMouseEvent *event)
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

void NumericBox::mouseReleaseEvent(QMouseEvent *event)
{
    m_holdSelection = false;
    QLineEdit::mouseReleaseEvent(event);
}

} // namespace kelvane
