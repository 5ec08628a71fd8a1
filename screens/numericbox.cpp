#include "screens/numericbox.h"

#include "screens/controlhandling.h"
#include "shared/appcontext.h"
#include "shared/widgets/entrynote.h"


namespace kelvane {
NumericBox::NumericBox(AppContext &context, const BoxSpec &spec, int index, QWidget *parent)
    : SelectAllEdit(parent), m_context(context), m_spec(spec), m_index(index)
{
    setObjectName(QString::fromStdString(controlName(spec, index)));
    onChange(this, context.prompts, [this] { handleEdit(); });
    connect(this, &SelectAllEdit::focusMovedAway, this, &NumericBox::handleLeave);
}

void NumericBox::refill()
{
    const Session &s = m_context.session;
    // The unit the box is read in, for a screen reader; the refill runs on
    // every switch of the unit system.
    setAccessibleDescription(QString::fromStdString(std::string(unitText(m_spec.quantity, s.units))).trimmed());
    const int32_t stored = fieldValue(s.record, m_spec.field, m_index);
    setControlText(this, QString::fromStdString(shownText(stored, m_spec.quantity, s.units)));
}

void NumericBox::handleEdit()
{
    Session &s = m_context.session;
    const std::string typed = text().toStdString();
    const auto stored = storedFromText(typed, m_spec.quantity, s.units, userNumberLocale());
    if (!stored) {
        setControlText(this, QString());
        showEntryNote(this, QString::fromStdString(emptiedNote(m_spec, m_index, typed)));
        return;
    }
    fieldRef(s.record, m_spec.field, m_index) = *stored;
    s.noteEdit();
    // An empty box stores 0; if even that overflows a derived value, the
    // box stays empty rather than being emptied again and again.
    if (m_sideEffect && !m_sideEffect() && !typed.empty()) {
        setControlText(this, QString());
        showEntryNote(this, QString::fromStdString(emptiedNote(m_spec, m_index, typed)));
    }
}

void NumericBox::handleLeave()
{
    const Session &s = m_context.session;
    const LeftBox left = leaveBox(m_spec, m_index, s.record, text().toStdString(), s.units, userNumberLocale(),
                                  textOnEntry().toStdString());
    setControlText(this, QString::fromStdString(left.text));
    showEntryNote(this, QString::fromStdString(left.note));
}

} // namespace kelvane
