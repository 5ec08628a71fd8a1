/*
 * Builds the scrolling page that a screen's controls stand on, and binds those controls to the
 * project record. Fixed lists and check boxes write their field through a reference found from the
 * control's object name. Product lists store the chosen name and cache the product's figures. The
 * refill goes the other way: on first use it finds the screen's controls by the names in the
 * refill order, then sets each one from the record, stopping at the first failure. Reference lists
 * share the table's model and are cleared after each load.
 */
#include "screens/inputscreen.h"

#include "refdb/referencelist.h"
#include "screens/controlhandling.h"
#include "screens/formkit.h"
#include "screens/numericbox.h"
#include "shared/appcontext.h"
#include "shared/userprompts.h"
#include "shared/widgets/busypointer.h"

#include "units/controlwords.h"
#include "units/refill.h"

#include <QCheckBox>
#include <QComboBox>
#include <QScrollArea>
#include <QVBoxLayout>

namespace kelvane {

InputScreen::InputScreen(AppContext &context, ReferenceList &list, InputForm form, const QString &name,
                         const QString &title, int helpContext, QWidget *parent)
    : Screen(parent), m_context(context), m_list(list), m_form(form), m_helpContext(helpContext)
{
    setObjectName(name);
    setWindowTitle(title);

    auto *scroll = new QScrollArea(this);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    // No stop of its own in the Tab order: it scrolls to the control that
    // has the focus.
    scroll->setFocusPolicy(Qt::NoFocus);
    // Centred like the Report screen's tables when the window is wider.
    scroll->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    // The page has no parent until setWidget hands it to the scroll area, which then owns it.
    m_page = new QWidget;
    m_page->setObjectName(name + QStringLiteral("Page"));
    // On a wide screen the controls stop growing where a row can still be
    // read at a glance.
    m_page->setMaximumWidth(1440);
    scroll->setWidget(m_page);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(scroll);
}

Session &InputScreen::session() const
{
    return m_context.session;
}

ProjectRecord &InputScreen::record() const
{
    return m_context.session.record;
}

NumericBox *InputScreen::numericBox(std::string_view control, int index, QWidget *parent)
{
    const BoxSpec *spec = findBox(control);
    // Every box needs a row in the box table; a name missing there fails this assertion in debug
    // builds.
    Q_ASSERT_X(spec, "numericBox", "control missing from the box table");
    auto *box = new NumericBox(m_context, *spec, index, parent);
    box->setFixedHeight(rowHeight());
    return box;
}

QComboBox *InputScreen::referenceDropDown(const QString &name, int minimumChars, QWidget *parent)
{
    QComboBox *list = kelvane::referenceDropDown(name, m_list.model(), minimumChars, parent);
    // Kept so that loadReferenceList can clear each of these lists after the table is loaded.
    m_referenceLists << list;
    return list;
}

int16_t &InputScreen::choiceField(QWidget *control)
{
    // The parts are views into the name: it must outlive them.
    const std::string objectName = control->objectName().toStdString();
    // An object name such as "cboInstPlace(3)" splits into the control and index 3. The choice
    // table must hold that control and allow that index.
    const std::optional<ControlName> name = splitControlName(objectName);
    const ChoiceSpec *choice = name ? findChoice(name->control) : nullptr;
    Q_ASSERT_X(choice && choice->hasIndex(name->index), "choiceField", "control missing from the control table");
    return choice->field(record(), name->index);
}

void InputScreen::bindPosition(QComboBox *list, std::function<void()> effect)
{
    // The field's reference is taken once, here, so each change writes straight into the record
    // without looking up the name again.
    int16_t &field = choiceField(list);
    onChange(list, m_context.prompts, [this, list, &field, effect = std::move(effect)] {
        // With no selection, position -1 is stored. The effect runs after the field is stored and
        // the edit is noted, so it reads the new value.
        field = static_cast<int16_t>(list->currentIndex());
        session().noteEdit();
        if (effect)
            effect();
    });
}

void InputScreen::bindCheck(QCheckBox *check, std::function<void()> effect)
{
    int16_t &field = choiceField(check);
    onChange(check, m_context.prompts, [this, check, &field, effect = std::move(effect)] {
        field = check->isChecked() ? 1 : 0;
        session().noteEdit();
        if (effect)
            effect();
    });
}

void InputScreen::chooseProduct(QComboBox *list, NameField field, int index, QWidget *perProduct)
{
    const QString chosen = list->currentText();
    const std::string name = chosen.toStdString();
    const auto i = static_cast<std::size_t>(index);
    const UnitSystem units = session().units;
    // The figures the calculation takes from the product, in the units shown.
    const std::string separator = userNumberLocale().decimalSeparator;
    QString figures;
    // Any field but Insulation takes the fenestration path and stores into FenName.
    if (field == NameField::Insulation) {
        record().IsolName[i].assign(name);
        // The item found through the reference list is cached for the calculation under the same
        // index as its name.
        const IsolItem &item = session().caches.IsolData[i] =
            chosenInsulation(name, [this](std::string_view n) { return m_list.insulation(qtext(n)); });
        figures = QStringLiteral("Thickness %1, conductivity %2")
                      .arg(QString::fromStdString(shownFigure(item.thickness, Quantity::InsulationThickness, units, separator)),
                           QString::fromStdString(shownFigure(item.htk, Quantity::Conductivity, units, separator)));
    } else {
        record().FenName[i].assign(name);
        const FenItem &item = session().caches.FenData[i] =
            chosenFenestration(name, [this](std::string_view n) { return m_list.fenestration(qtext(n)); });
        figures = QStringLiteral("U %1, SHGC %2")
                      .arg(QString::fromStdString(shownFigure(item.u, Quantity::HeatTransferCoefficient, units, separator)),
                           QString::fromStdString(formatFixed(item.shgc, 3, separator)));
    }
    session().noteEdit();

    // The none entry hides the per-product panel and clears the tool tip; any other entry shows
    // the panel and the product's figures.
    const bool none = chosen == qtext(kNoneEntry);
    perProduct->setVisible(!none);
    list->setToolTip(none ? QString() : figures);
}

const std::vector<InputScreen::RefillControl> &InputScreen::refillControls()
{
    // Built on the first refill only, from the refill order's steps for this screen's form. Each
    // step is matched to the page's descendant with that object name.
    if (m_refillControls.empty()) {
        for (const RefillStep &step : refillOrder()) {
            if (step.form != m_form)
                continue;
            auto *control = m_page->findChild<QWidget *>(QString::fromStdString(step.controlName()));
            Q_ASSERT_X(control, "refill", "a control of the refill's order is missing from its screen");
            m_refillControls.push_back(RefillControl{&step, control});
        }
    }
    return m_refillControls;
}

Status InputScreen::refill()
{
    // Stops at the first step that fails and returns its status; refilled runs only after every
    // control has been set.
    for (const RefillControl &c : refillControls()) {
        if (Status s = refill(c); !s)
            return s;
    }
    refilled();
    return success();
}

Status InputScreen::refill(const RefillControl &c)
{
    const RefillStep &step = *c.step;
    if (step.box) {
        static_cast<NumericBox *>(c.control)->refill();
        return success();
    }
    // A step with neither a box nor a choice is a reference list, set from its stored name.
    if (!step.choice)
        return selectStoredName(static_cast<QComboBox *>(c.control), step.name, step.index);
    const int16_t value = step.choice->field(record(), step.index);
    if (!step.choice->isCheckBox())
        return setControlPosition(static_cast<QComboBox *>(c.control), value);
    // A stored 2, for example, is reported as an error naming the control, rather than shown as a
    // grayed box.
    if (value != 0 && value != 1) {
        // A grayed third state is no answer to a yes-or-no question.
        return Error{0, notACheckStateText(step.controlName(), value)};
    }
    setControlChecked(static_cast<QCheckBox *>(c.control), value == 1);
    return success();
}

Status InputScreen::selectStoredName(QComboBox *list, NameField field, int index)
{
    const auto i = static_cast<std::size_t>(index);
    switch (field) {
    case NameField::Insulation:
        return selectStoredName(list, record().IsolName[i]);
    case NameField::Fenestration:
        return selectStoredName(list, record().FenName[i]);
    case NameField::City: {
        const Status selected = selectStoredName(list, record().CityName);
        // A city the list lacks: the default climate stands in, and every
        // output of the calculation says so.
        const std::string stored = record().CityName.trimmedUtf8();
        // If the record holds a city the list lacks, the list lands on another entry whose text
        // differs from the stored name, and missingCity keeps that name. An empty stored name, or
        // a match, clears missingCity.
        session().caches.missingCity =
            stored.empty() || list->currentText().toStdString() == stored ? std::string() : stored;
        return selected;
    }
    }
    return success();
}

void InputScreen::loadReferenceList()
{
    BusyPointer busy;
    const Status loaded = m_list.load(m_context.databaseFile);
    // The busy pointer is restored before any warning, so the prompt does not appear under it.
    busy.restore();
    if (!loaded)
        m_context.prompts.warning(loadFailureText(m_context.databaseFile, m_list.table(), loaded.error()));
    // The lists are cleared even when loading failed.
    for (QComboBox *list : std::as_const(m_referenceLists))
        list->setCurrentIndex(-1);
}

Status InputScreen::selectRow(QComboBox *list, const QString &storedName)
{
    return setControlPosition(list, m_list.rowForStoredName(storedName));
}

} // namespace kelvane
