#pragma once

// The boxes of a reference record editor and their rules: what a change,
// a leave and the binding do to a box, the name's characters, and the
// conversions between the units shown and the units stored.
//
// A box carries a modified flag (QLineEdit's own): typing sets it, and so
// does every change the program makes, except the binding's and the
// conversions between display and stored units, which clear or restore
// it. Saving the current record writes the flagged boxes only, so
// browsing writes nothing.
//
// In American units the converted boxes show display units. Just before a
// record is saved they are rewritten in stored units (with the field's
// format, which is what rounds 2 in to 51 mm), then back in display units.

#include "model/result.h"
#include "units/typedtext.h"

#include <QObject>
#include <QString>

#include <vector>

namespace kelvane {

struct EditorField;
struct EditorSpec;
class RecordSet;
class SelectAllEdit;
struct Session;

class EditorBoxes : public QObject {
    Q_OBJECT
public:
    enum class Flags { Clear, Restore };

    // `edits` as EditorForm built them: the name box first, then one per
    // field of `spec`.
    EditorBoxes(const EditorSpec &spec, const std::vector<SelectAllEdit *> &edits, const Session &session,
                QObject *parent = nullptr);

    // While the editor is bound to its table, leaving a box runs its leave
    // rule.
    void setBound(bool bound) { m_bound = bound; }

    // DataEdited: something was typed or changed by the program since the
    // editor opened (or since the flag was cleared).
    bool dataEdited() const { return m_dataEdited; }
    void setDataEdited(bool edited) { m_dataEdited = edited; }

    SelectAllEdit *nameBox() const { return m_boxes.front().edit; }
    void setEnabled(bool enabled);

    // The binding: the current record's values (empty boxes without one),
    // in display units, flags cleared.
    void bind(const RecordSet &set, bool current);
    // Add Record: every field's default and a single space as the name, as
    // a program change.
    void writeDefaults();

    // The leave rules of every box, as on leaving each.
    void runLeaveBoxRules();

    // Before a save in American units: the converted boxes in stored units;
    // `flags` receives each box's modified flag.
    void toStoredUnits(std::vector<bool> &flags);
    // Back to display units, flags cleared or restored from `restore`.
    void toDisplayUnits(Flags flags, const std::vector<bool> &restore = {});
    // The record now holds what the boxes show.
    void clearModified();

    // Writes the flagged boxes into the current record (the set's edit
    // buffer); the caller updates.
    Status writeTo(RecordSet &set) const;

private:
    struct Box {
        SelectAllEdit *edit;
        const EditorField *field;  // nullptr for the name box
    };

    // Box writes, each running the box's change rule.
    void fillBox(Box &box, const QString &text);                    // the binding: flag cleared
    void writeBox(Box &box, const QString &text);                   // a program change: flag set
    void convertBox(Box &box, const QString &text, bool modified);  // flag given, DataEdited kept

    void changeRule(Box &box);
    void nameEdited();
    void leaveBox(Box &box);

    bool american() const;
    bool converted(const Box &box) const;
    TypedValue typed(const Box &box) const;
    double number(const Box &box) const;
    static QString fieldOf(const Box &box);
    Box &nameEntry() { return m_boxes.front(); }

    const EditorSpec &m_spec;
    const Session &m_session;
    NumberLocale m_locale;
    std::vector<Box> m_boxes;  // the name box first, then the fields in table order
    bool m_bound = false;
    bool m_dataEdited = false;
};

} // namespace kelvane
