#include "screens/formkit.h"

#include "units/screencontrols.h"
#include "shared/widgets/selectalledit.h"
#include "shared/widgets/wheelguard.h"

#include <QComboBox>
#include <QCompleter>
#include <QFocusEvent>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QStyle>
#include <QStyleOptionComboBox>

#include <algorithm>

namespace kelvane {

QString indexedName(const char *control, int index)
{
    return QString::fromStdString(indexedControlName(control, index));
}

int rowHeight()
{
    static const int height = [] {
        QComboBox list;
        QLineEdit box;
        return std::max(list.sizeHint().height(), box.sizeHint().height());
    }();
    return height;
}

QGridLayout *screenGrid(QWidget *owner, bool margins)
{
    auto *grid = new QGridLayout(owner);
    grid->setHorizontalSpacing(8);
    grid->setVerticalSpacing(4);
    if (!margins)
        grid->setContentsMargins(0, 0, 0, 0);
    return grid;
}

QLabel *caption(const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setMinimumHeight(rowHeight());
    label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    return label;
}

QLabel *columnHeading(const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    QFont f = label->font();
    f.setBold(true);
    label->setFont(f);
    label->setAlignment(Qt::AlignHCenter | Qt::AlignBottom);
    return label;
}

QLabel *valueLabel(const QString &name, QWidget *parent)
{
    auto *label = new QLabel(parent);
    label->setObjectName(name);
    label->setFrameShape(QFrame::StyledPanel);
    label->setFrameShadow(QFrame::Sunken);
    label->setFixedHeight(rowHeight());
    label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    label->setIndent(4);
    label->setMinimumWidth(label->fontMetrics().horizontalAdvance(QStringLiteral("North-West")) + 12);
    return label;
}

namespace {

// A list of the screens: turned over it while the user scrolls a screen,
// the wheel scrolls the screen (takeWheelOnlyWithFocus).
class DropDown : public QComboBox {
public:
    explicit DropDown(QWidget *parent) : QComboBox(parent) { takeWheelOnlyWithFocus(*this); }

protected:
    // A searched list holds what the user typed only while they type:
    // leaving it, or Esc, shows its entry again, so the box never shows a
    // name the record does not hold.
    void focusInEvent(QFocusEvent *event) override
    {
        QComboBox::focusInEvent(event);
        // Typing replaces the name shown, as in the number boxes.
        if (isEditable() && movesBetweenControls(event->reason()))
            lineEdit()->selectAll();
    }
    void focusOutEvent(QFocusEvent *event) override
    {
        QComboBox::focusOutEvent(event);
        if (isEditable() && movesBetweenControls(event->reason()))
            showEntry();
    }
    void keyPressEvent(QKeyEvent *event) override
    {
        if (isEditable() && event->key() == Qt::Key_Escape && lineEdit()->text() != itemText(currentIndex())) {
            showEntry();
            return;
        }
        QComboBox::keyPressEvent(event);
    }

private:
    void showEntry()
    {
        const QString entry = itemText(currentIndex());
        if (lineEdit()->text() != entry)
            lineEdit()->setText(entry);
    }
};

} // namespace

QComboBox *dropDown(const QString &name, QWidget *parent)
{
    auto *list = new DropDown(parent);
    list->setObjectName(name);
    list->setEditable(false);
    list->setFixedHeight(rowHeight());
    return list;
}

void fill(QComboBox *list, ListTexts texts)
{
    list->clear();
    for (std::string_view t : texts)
        list->addItem(qtext(t));
    list->setCurrentIndex(-1);
}

QComboBox *referenceDropDown(const QString &name, QAbstractItemModel *model, int minimumChars, QWidget *parent)
{
    QComboBox *list = dropDown(name, parent);
    list->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    list->setMinimumContentsLength(minimumChars);
    list->setMaxVisibleItems(20);
    if (auto *view = qobject_cast<QListView *>(list->view()))
        view->setUniformItemSizes(true);
    list->setModel(model);
    makeSearchable(list);
    // A plain drop-down under the box: the menu-like popup some styles use
    // measures every entry each time it opens. Most styles give an editable
    // box the plain one anyway; a style sheet, which costs every box a
    // style of its own, only where this one would not.
    QStyleOptionComboBox option;
    option.initFrom(list);
    option.editable = list->isEditable();
    if (list->style()->styleHint(QStyle::SH_ComboBox_Popup, &option, list))
        list->setStyleSheet(QStringLiteral("QComboBox { combobox-popup: 0; }"));
    list->setCurrentIndex(-1);
    return list;
}

void makeSearchable(QComboBox *list)
{
    // Typing finds an entry by any part of its name, in any case; a space
    // is part of the search, Alt+Down or F4 still opens the whole list.
    // Only an entry can be chosen: the box takes no new names, and a
    // choice from the matches is an activation of the list like a choice
    // from its own popup, so the list's change handling runs once.
    list->setEditable(true);
    list->setInsertPolicy(QComboBox::NoInsert);
    auto *completer = new QCompleter(list->model(), list);
    completer->setFilterMode(Qt::MatchContains);
    completer->setCaseSensitivity(Qt::CaseInsensitive);
    completer->setCompletionMode(QCompleter::PopupCompletion);
    completer->setMaxVisibleItems(list->maxVisibleItems());
    list->setCompleter(completer);
    list->lineEdit()->setPlaceholderText(QStringLiteral("Type part of a name"));
}

void setAccessibleLabel(QWidget *control, const QString &name)
{
    control->setAccessibleName(name);
    if (qobject_cast<QComboBox *>(control))
        control->setAccessibleDescription(name);
}

QString columnControlName(const QString &column, const QString &caption)
{
    QString rest = caption;
    const QString columnWord = column.section(u' ', 0, 0);
    if (rest.section(u' ', 0, 0).compare(columnWord, Qt::CaseInsensitive) == 0)
        rest = rest.section(u' ', 1);
    return column + u' ' + rest.toLower();
}

void keepPlaceWhenHidden(QWidget *widget)
{
    QSizePolicy p = widget->sizePolicy();
    p.setRetainSizeWhenHidden(true);
    widget->setSizePolicy(p);
}

void chainTabOrder(const QList<QWidget *> &widgets)
{
    for (qsizetype i = 1; i < widgets.size(); ++i)
        QWidget::setTabOrder(widgets[i - 1], widgets[i]);
}

void chainTabOrder(std::initializer_list<QWidget *> widgets)
{
    chainTabOrder(QList<QWidget *>(widgets));
}

} // namespace kelvane
