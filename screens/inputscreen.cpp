#include "screens/inputscreen.h"

#include "refdb/referencelist.h"
#include "screens/controlhandling.h"
#include "screens/formkit.h"
#include "screens/numericbox.h"
#include "shared/appcontext.h"
#include "shared/userprompts.h"
#include "shared/widgets/busypointer.h"

#include "units/controlwords.h"

#include <QCheckBox>
#include <QComboBox>
#include <QScrollArea>
#include <QVBoxLayout>

namespace kelvane {

InputScreen::InputScreen(AppContext &context, ReferenceList &list, const QString &name, const QString &title,
                         int helpContext, QWidget *parent)
    : Screen(parent), m_context(context), m_list(list), m_helpContext(helpContext)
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
    Q_ASSERT_X(spec, "numericBox", "control missing from the box table");
    auto *box = new NumericBox(m_context, *spec, index, parent);
    box->setFixedHeight(rowHeight());
    return box;
}

QComboBox *InputScreen::referenceDropDown(const QString &name, int minimumChars, QWidget *parent)
{
    QComboBox *list = kelvane::referenceDropDown(name, m_list.model(), minimumChars, parent);
    m_referenceLists << list;
    return list;
}

void InputScreen::bindPosition(QComboBox *list, FieldOf field, std::function<void()> effect)
{
    onChange(list, m_context.prompts, [this, list, field = std::move(field), effect = std::move(effect)] {
        field() = static_cast<int16_t>(list->currentIndex());
        session().noteEdit();
        if (effect)
            effect();
    });
}

void InputScreen::bindCheck(QCheckBox *check, FieldOf field, std::function<void()> effect)
{
    onChange(check, m_context.prompts, [this, check, field = std::move(field), effect = std::move(effect)] {
        field() = check->isChecked() ? 1 : 0;
        session().noteEdit();
        if (effect)
            effect();
    });
}

Status InputScreen::setCheckFrom(QCheckBox *check, int16_t state)
{
    if (state != 0 && state != 1) {
        // A grayed third state is no answer to a yes-or-no question.
        return Error{0, notACheckStateText(check->objectName().toStdString(), state)};
    }
    setControlChecked(check, state == 1);
    return success();
}

void InputScreen::loadReferenceList()
{
    BusyPointer busy;
    const Status loaded = m_list.load(m_context.databaseFile);
    busy.restore();
    if (!loaded)
        m_context.prompts.warning(loadFailureText(m_context.databaseFile, m_list.table(), loaded.error()));
    for (QComboBox *list : std::as_const(m_referenceLists))
        list->setCurrentIndex(-1);
}

Status InputScreen::selectRow(QComboBox *list, const QString &storedName)
{
    return setControlPosition(list, m_list.rowForStoredName(storedName));
}

} // namespace kelvane
