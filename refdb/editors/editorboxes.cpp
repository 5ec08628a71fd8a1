#include "refdb/editors/editorboxes.h"

#include "model/cp1252.h"
#include "model/projectrecord.h"
#include "model/session.h"
#include "refdb/editors/editorfields.h"
#include "refdb/recordset.h"
#include "shared/appcontext.h"
#include "shared/text/text.h"
#include "shared/widgets/entrynote.h"
#include "shared/widgets/selectalledit.h"

#include <QStringList>

#include <algorithm>
#include <cmath>

namespace kelvane {
namespace {

// Whether a project file keeps the character as it is.
bool storableInProjectFile(const QString &character)
{
    const std::string utf8 = character.toStdString();
    return cp1252ToUtf8(utf8ToCp1252(utf8)) == utf8;
}

} // namespace

EditorBoxes::EditorBoxes(const EditorSpec &spec, const std::vector<SelectAllEdit *> &edits, const Session &session,
                         QObject *parent)
    : QObject(parent)
    , m_spec(spec)
    , m_session(session)
    , m_locale(userNumberLocale())
{
    m_boxes.push_back(Box{edits.front(), nullptr});
    for (std::size_t i = 0; i < spec.fields.size(); ++i)
        m_boxes.push_back(Box{edits[i + 1], &spec.fields[i]});

    for (std::size_t i = 0; i < m_boxes.size(); ++i) {
        SelectAllEdit *edit = m_boxes[i].edit;
        if (i == 0)
            connect(edit, &QLineEdit::textEdited, this, [this] { nameEdited(); });
        else
            connect(edit, &QLineEdit::textEdited, this, [this, i] { changeRule(m_boxes[i]); });
        connect(edit, &SelectAllEdit::focusMovedAway, this, [this, i] {
            if (m_bound)
                leaveBox(m_boxes[i]);
        });
    }
}

bool EditorBoxes::american() const
{
    return m_session.units == UnitSystem::American;
}

bool EditorBoxes::converted(const Box &box) const
{
    return box.field && box.field->quantity;
}

QString EditorBoxes::fieldOf(const Box &box)
{
    return qtext(box.field ? box.field->field : schema::kNameColumn);
}

TypedValue EditorBoxes::typed(const Box &box) const
{
    const std::optional<Quantity> quantity = box.field ? box.field->quantity : std::nullopt;
    TypedValue v = readTyped(box.edit->text().toStdString(), quantity, m_session.units, m_locale);
    if (!std::isfinite(v.shown))
        v.shown = 0.0;  // too large for a number at all, as ParseNumber reads it
    return v;
}

double EditorBoxes::number(const Box &box) const
{
    return typed(box).shown;
}

void EditorBoxes::setEnabled(bool enabled)
{
    for (Box &b : m_boxes)
        b.edit->setEnabled(enabled);
}

// ---------------------------------------------------------------- box writes

void EditorBoxes::fillBox(Box &box, const QString &value)
{
    box.edit->setText(value);  // clears QLineEdit's modified flag
    changeRule(box);
}

void EditorBoxes::writeBox(Box &box, const QString &value)
{
    box.edit->setText(value);
    box.edit->setModified(true);
    changeRule(box);
}

void EditorBoxes::convertBox(Box &box, const QString &value, bool modified)
{
    const bool edited = m_dataEdited;
    writeBox(box, value);
    box.edit->setModified(modified);
    m_dataEdited = edited;
}

// ---------------------------------------------------------------- rules

void EditorBoxes::changeRule(Box &box)
{
    if (box.field) {
        // A value the field cannot take empties the box while typing;
        // leaving it bounds whatever is left.
        const double stored = toStoredValue(*box.field, number(box), m_session.units);
        const bool fits = std::isfinite(stored) && (!box.field->whole || roundForStore(stored));
        if (!fits) {
            writeBox(box, QString());
            return;
        }
    }
    if (box.edit->isModified())
        m_dataEdited = true;
}

void EditorBoxes::nameEdited()
{
    // Names never hold an apostrophe (a lookup quotes the name with it);
    // a typed or pasted one becomes a back-quote. A project file keeps a
    // name in Windows-1252, so a character it cannot keep is left out
    // here, where the user sees it, rather than turned into "?" in the
    // project, which would then find the name no more.
    Box &box = nameEntry();
    const QString value = box.edit->text();
    int cursor = box.edit->cursorPosition();
    QString kept;
    QStringList refused;
    for (qsizetype i = 0; i < value.size();) {
        const qsizetype n = value.at(i).isHighSurrogate() && i + 1 < value.size() ? 2 : 1;
        const QString c = value.mid(i, n);
        if (c == u'\'') {
            kept += u'`';
        } else if (storableInProjectFile(c)) {
            kept += c;
        } else {
            if (!refused.contains(c))
                refused << c;
            if (i < cursor)
                cursor -= static_cast<int>(n);
        }
        i += n;
    }
    if (kept != value) {
        box.edit->setText(kept);
        box.edit->setCursorPosition(cursor);
        box.edit->setModified(true);
    }
    if (!refused.isEmpty()) {
        showEntryNote(box.edit, QStringLiteral("%1: %2 cannot be kept in a project file and %3 left out.")
                                    .arg(qtext(m_spec.nameCaption),
                                         QStringLiteral("\u201C") + refused.join(QStringLiteral("\u201D, \u201C"))
                                             + QStringLiteral("\u201D"),
                                         refused.size() == 1 ? QStringLiteral("was") : QStringLiteral("were")));
    }
    changeRule(box);
}

void EditorBoxes::leaveBox(Box &box)
{
    if (!box.field) {
        const QString name = box.edit->text();
        if (name.trimmed().isEmpty())
            writeBox(box, qtext(kUntitled));
        else if (const QString kept = withoutTrailingSpaces(name); kept != name)
            writeBox(box, kept);
        return;
    }
    if (!box.edit->isModified())
        return;
    const UnitSystem units = m_session.units;
    const schema::Column &column = m_spec.column(*box.field);
    const QString text = box.edit->text();
    const TypedValue read = typed(box);
    const double value = toStoredValue(*box.field, read.shown, units);
    const double stored = std::clamp(value, column.min, column.max);
    writeBox(box, formatValue(*box.field, toShownValue(*box.field, stored, units), m_locale));

    std::string note;
    const std::string caption = qtext(box.field->caption).section(u',', 0, 0).toStdString();
    if (!read.whole)
        note = entryNote(EntryNoteKind::NotReadWhole, caption, text.toStdString(), box.edit->text().toStdString());
    else if (stored > value)
        note = entryNote(EntryNoteKind::RaisedToMinimum, caption, text.toStdString(), box.edit->text().toStdString());
    else if (stored < value)
        note = entryNote(EntryNoteKind::LoweredToMaximum, caption, text.toStdString(), box.edit->text().toStdString());
    showEntryNote(box.edit, QString::fromStdString(note));
}

void EditorBoxes::runLeaveBoxRules()
{
    for (Box &b : m_boxes)
        leaveBox(b);
}

// ---------------------------------------------------------------- the record

void EditorBoxes::bind(const RecordSet &set, bool current)
{
    for (Box &b : m_boxes) {
        QString value;
        if (current) {
            const QVariant v = set.value(fieldOf(b));
            if (!v.isNull() && v.isValid())
                value = b.field ? boundText(*b.field, v.toDouble(), m_locale) : v.toString();
        }
        fillBox(b, value);
    }
    if (american())
        toDisplayUnits(Flags::Clear);
}

void EditorBoxes::writeDefaults()
{
    const UnitSystem units = m_session.units;
    writeBox(nameEntry(), QStringLiteral(" "));
    for (Box &b : m_boxes) {
        if (b.field)
            writeBox(b, formatValue(*b.field, toShownValue(*b.field, b.field->defaultValue, units), m_locale));
    }
}

void EditorBoxes::toStoredUnits(std::vector<bool> &flags)
{
    const UnitSystem units = m_session.units;
    flags.assign(m_boxes.size(), false);
    for (std::size_t i = 0; i < m_boxes.size(); ++i) {
        Box &b = m_boxes[i];
        flags[i] = b.edit->isModified();
        if (!converted(b) || b.edit->text().isEmpty())
            continue;
        convertBox(b, formatValue(*b.field, toStoredValue(*b.field, number(b), units), m_locale), flags[i]);
    }
}

void EditorBoxes::toDisplayUnits(Flags flags, const std::vector<bool> &restore)
{
    const UnitSystem units = m_session.units;
    for (std::size_t i = 0; i < m_boxes.size(); ++i) {
        Box &b = m_boxes[i];
        if (!converted(b) || b.edit->text().isEmpty())
            continue;
        const bool modified = flags == Flags::Restore && restore[i];
        convertBox(b, formatValue(*b.field, toShownValue(*b.field, number(b), units), m_locale), modified);
    }
}

void EditorBoxes::clearModified()
{
    for (Box &b : m_boxes)
        b.edit->setModified(false);
}

Status EditorBoxes::writeTo(RecordSet &set) const
{
    for (const Box &b : m_boxes) {
        if (!b.edit->isModified())
            continue;
        QVariant value;
        if (!b.field) {
            // "Felt " would be a second "Felt" to every lookup, which
            // compares names without their trailing spaces.
            const QString name = b.edit->text();
            value = name.trimmed().isEmpty() ? name : withoutTrailingSpaces(name);
        } else if (b.field->whole) {
            // The change rule empties a box whose value does not fit.
            value = roundForStore(number(b)).value_or(0);
        } else {
            value = number(b);
        }
        if (Status s = set.setValue(fieldOf(b), value); !s)
            return s;
    }
    return success();
}

} // namespace kelvane
