#pragma once

// What the Enclosures, Fenestration and Regime screens share: the project
// they edit, their reference list, the page their controls stand on, and
// the binding of lists and check boxes to record fields.

#include "model/fixedtext.h"
#include "model/result.h"
#include "shared/widgets/screen.h"
#include "units/screencontrols.h"

#include <QList>

#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

class QCheckBox;
class QComboBox;

namespace kelvane {

struct AppContext;
struct ProjectRecord;
struct Session;
class NumericBox;
class ReferenceList;

class InputScreen : public Screen {
public:
    int helpContext() const override { return m_helpContext; }

    // Writes this screen's controls from the record in the refill's order
    // (units/screencontrols.h), each through its own handling.
    Status refill() final;

protected:
    InputScreen(AppContext &context, ReferenceList &list, InputForm form, const QString &name,
                const QString &title, int helpContext, QWidget *parent);

    // The controls stand on this page; it scrolls when the window is too
    // small for them.
    QWidget *page() const { return m_page; }

    AppContext &context() const { return m_context; }
    Session &session() const;
    ProjectRecord &record() const;
    ReferenceList &list() const { return m_list; }

    // A box of the numeric-box table by control name and index (-1 for a
    // single box).
    NumericBox *numericBox(std::string_view control, int index, QWidget *parent);

    // A drop-down list of this screen's reference table.
    QComboBox *referenceDropDown(const QString &name, int minimumChars, QWidget *parent);

    // A fixed list whose 0-based position is stored in its record field
    // (the control table names it by the list's objectName), then
    // `effect` runs.
    void bindPosition(QComboBox *list, std::function<void()> effect = {});
    // A check box whose state (0 clear, 1 checked) is stored in its field.
    void bindCheck(QCheckBox *check, std::function<void()> effect = {});

    // The handling of a product list (insulation `index`, or the
    // fenestration of aperture `index`): the chosen name is stored, the
    // product's figures go to the cache and show as the list's tool tip,
    // and `perProduct` shows only while a product is chosen.
    void chooseProduct(QComboBox *list, NameField field, int index, QWidget *perProduct);

    // Loads the reference list from the database and leaves the screen's
    // reference lists without a selection.
    void loadReferenceList();

private:
    // Selects the stored name in a reference list: the entry with that
    // name, else the special entry; the selection's handling stores the
    // entry's text, then the stored name is put back, so a name the table
    // lacks stays in the project.
    template <std::size_t N>
    Status selectStoredName(QComboBox *list, FixedText<N> &field)
    {
        const FixedText<N> stored = field;
        if (Status s = selectRow(list, QString::fromStdString(stored.utf8())); !s)
            return s;
        field = stored;
        return success();
    }
    Status selectStoredName(QComboBox *list, NameField field, int index);
    Status selectRow(QComboBox *list, const QString &storedName);
    int16_t &choiceField(QWidget *control);

    // This screen's steps of the refill with their controls, found on the
    // first refill.
    struct RefillControl {
        const RefillStep *step;
        QWidget *control;
    };
    const std::vector<RefillControl> &refillControls();
    Status refill(const RefillControl &c);

    AppContext &m_context;
    ReferenceList &m_list;
    const InputForm m_form;
    const int m_helpContext;
    std::vector<RefillControl> m_refillControls;
    QWidget *m_page;
    QList<QComboBox *> m_referenceLists;
};

} // namespace kelvane
