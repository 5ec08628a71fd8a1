#include "screens/controlhandling.h"

#include "shared/userprompts.h"
#include "shared/widgets/screen.h"

#include "units/controlwords.h"

#include <QCheckBox>
#include <QComboBox>
#include <QAbstractItemModel>
#include <QLineEdit>

#include <algorithm>
#include <exception>
#include <utility>

namespace kelvane {
namespace {

// Lives as a child of its control, so the control finds its handling and
// both go away together.
class Handler : public QObject {
public:
    Handler(QWidget *control, UserPrompts &prompts, ChangeHandling handling)
        : QObject(control), m_prompts(prompts), m_handling(std::move(handling))
    {
        setObjectName(QStringLiteral("changeHandling"));
    }

    void run()
    {
        try {
            m_handling();
        } catch (const std::exception &e) {
            m_prompts.warning(QString::fromStdString(e.what()));
        }
        // Whoever follows the project's figures (the status bar's live
        // total) hears of it from the control's screen.
        for (QObject *o = parent(); o; o = o->parent()) {
            if (auto *screen = qobject_cast<Screen *>(o)) {
                Q_EMIT screen->recordEdited();
                break;
            }
        }
    }

    // A change of the control's value, whoever made it; none while the
    // program sets the control (it runs the handling itself, once) or
    // while the control's model changes under it.
    void changed()
    {
        if (m_quiet == 0)
            run();
    }

    // The program's setting: the change it makes is no second run.
    template <typename Set>
    void setQuietly(Set set)
    {
        ++m_quiet;
        set();
        --m_quiet;
    }

    // A list's entry became another one. The user's choices then also
    // report the entry as activated; that report is the same change.
    void entryChanged(int index)
    {
        if (index < 0 || m_quiet > 0)
            return;  // "no entry" is never a choice
        m_entryJustChanged = true;
        QMetaObject::invokeMethod(this, [this] { m_entryJustChanged = false; }, Qt::QueuedConnection);
        run();
    }

    // Taking the entry already shown changes nothing, yet it is a choice.
    void entryActivated()
    {
        if (std::exchange(m_entryJustChanged, false))
            return;
        run();
    }

    // Entries added, removed, moved or all replaced: the list's own
    // reaction to them is no choice.
    void followModel(QAbstractItemModel *model)
    {
        auto quiet = [this] { ++m_quiet; };
        auto loud = [this] { --m_quiet; };
        connect(model, &QAbstractItemModel::modelAboutToBeReset, this, quiet);
        connect(model, &QAbstractItemModel::modelReset, this, loud);
        connect(model, &QAbstractItemModel::rowsAboutToBeInserted, this, quiet);
        connect(model, &QAbstractItemModel::rowsInserted, this, loud);
        connect(model, &QAbstractItemModel::rowsAboutToBeRemoved, this, quiet);
        connect(model, &QAbstractItemModel::rowsRemoved, this, loud);
        connect(model, &QAbstractItemModel::rowsAboutToBeMoved, this, quiet);
        connect(model, &QAbstractItemModel::rowsMoved, this, loud);
        connect(model, &QAbstractItemModel::layoutAboutToBeChanged, this, quiet);
        connect(model, &QAbstractItemModel::layoutChanged, this, loud);
    }

private:
    UserPrompts &m_prompts;
    ChangeHandling m_handling;
    int m_quiet = 0;
    bool m_entryJustChanged = false;
};

Handler *handlerOf(QWidget *control)
{
    return control->findChild<Handler *>(QStringLiteral("changeHandling"), Qt::FindDirectChildrenOnly);
}

void runHandling(QWidget *control)
{
    if (Handler *h = handlerOf(control))
        h->run();
}

// Sets the control through `set` without the change running the handling,
// then runs it once, also when nothing changed.
template <typename Set>
void setAndRun(QWidget *control, Set set)
{
    Handler *h = handlerOf(control);
    if (!h) {
        set();
        return;
    }
    h->setQuietly(set);
    h->run();
}

Handler *attach(QWidget *control, UserPrompts &prompts, ChangeHandling handling)
{
    Q_ASSERT(!handlerOf(control));
    return new Handler(control, prompts, std::move(handling));
}

} // namespace

void onChange(QLineEdit *box, UserPrompts &prompts, ChangeHandling handling)
{
    Handler *h = attach(box, prompts, std::move(handling));
    // Typing, pasting, cutting, undo, drops, an assistive technology's
    // text edits and a plain setText().
    QObject::connect(box, &QLineEdit::textChanged, h, &Handler::changed);
}

void onChange(QComboBox *list, UserPrompts &prompts, ChangeHandling handling)
{
    Handler *h = attach(list, prompts, std::move(handling));
    // A choice from the popup, the arrow keys, the wheel, a completer, an
    // assistive technology or a plain setCurrentIndex(); taking the entry
    // already shown too. Never what the list's model does by itself.
    QObject::connect(list, &QComboBox::currentIndexChanged, h, &Handler::entryChanged);
    QObject::connect(list, &QComboBox::activated, h, &Handler::entryActivated);
    h->followModel(list->model());
}

void onChange(QCheckBox *check, UserPrompts &prompts, ChangeHandling handling)
{
    Handler *h = attach(check, prompts, std::move(handling));
    // A click, the space key, an assistive technology's Toggle or Press,
    // a plain setChecked().
    QObject::connect(check, &QCheckBox::toggled, h, &Handler::changed);
}

void setControlText(QLineEdit *box, const QString &text)
{
    setAndRun(box, [box, &text] { box->setText(text); });
}

void setControlChecked(QCheckBox *check, bool checked)
{
    setAndRun(check, [check, checked] { check->setChecked(checked); });
}

Status setControlPosition(QComboBox *list, int position)
{
    if (position < 0 || position >= list->count()) {
        // Worded as the refill without screens words it.
        return Error{0, notInListText(list->objectName().toStdString(), position,
                                      static_cast<std::size_t>(std::max(list->count(), 0)))};
    }
    setAndRun(list, [list, position] { list->setCurrentIndex(position); });
    return success();
}

} // namespace kelvane
