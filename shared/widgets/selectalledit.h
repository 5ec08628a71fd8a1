#pragma once

// A text box that selects its whole text when it receives the focus, also
// when the focus comes with a mouse click into the box (the click would
// otherwise put the cursor where the mouse is), so that typing replaces
// the value. It reports entering and leaving between controls; focus that
// goes to a menu, a message box or another application and comes back is
// neither.

#include <QLineEdit>
#include <QPoint>

namespace kelvane {

class SelectAllEdit : public QLineEdit {
    Q_OBJECT
public:
    using QLineEdit::QLineEdit;

    // The text the box held when the focus last came to it from another
    // control: what a refused entry goes back to.
    const QString &textOnEntry() const { return m_textOnEntry; }

Q_SIGNALS:
    // The focus moved to another control of the window.
    void focusMovedAway();

protected:
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    bool m_selectOnPress = false;  // the focus came with this mouse press
    bool m_holdSelection = false;  // keep the select-all until the button is released
    QPoint m_pressPos;
    QString m_textOnEntry;
};

// Focus that leaves for a popup or another window and comes back from it
// is no entering or leaving of a control.
bool movesBetweenControls(Qt::FocusReason reason);

// While one lives, no box reports that the focus moved away. The program
// is writing every control from the record: a box that this hides hands
// the focus on, and the box's old text must not reach the record being
// written, so a refill is never fed by a leave rule.
class LeavingPaused {
public:
    LeavingPaused() { ++s_depth; }
    ~LeavingPaused() { --s_depth; }
    LeavingPaused(const LeavingPaused &) = delete;
    LeavingPaused &operator=(const LeavingPaused &) = delete;
    static bool active() { return s_depth > 0; }

private:
    static inline int s_depth = 0;
};

} // namespace kelvane
