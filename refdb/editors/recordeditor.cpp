#include "refdb/editors/recordeditor.h"

#include "model/cp1252.h"
#include "model/projectrecord.h"
#include "refdb/database.h"
#include "refdb/dberror.h"
#include "refdb/referencelist.h"
#include "shared/appcontext.h"
#include "shared/text.h"
#include "shared/userprompts.h"
#include "shared/widgets/busypointer.h"
#include "shared/widgets/entrynote.h"
#include "shared/widgets/selectalledit.h"
#include "shared/widgets/windowplacement.h"

#include <QApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QShortcut>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace kelvane {
namespace {

// The Find dialog's matching rule: the text anywhere in the name, capitals
// and small letters alike.
std::function<bool(const QVariant &)> nameContains(const QString &text)
{
    return [text](const QVariant &name) { return name.toString().contains(text, Qt::CaseInsensitive); };
}

// "txtThickness" -> "lblThickness"
QString labelName(const QString &box)
{
    return QStringLiteral("lbl") + box.mid(3);
}

QString withoutTrailingBlanks(const QString &text)
{
    qsizetype end = text.size();
    while (end > 0 && text.at(end - 1).isSpace())
        --end;
    return text.left(end);
}

// Whether a project file keeps the character as it is.
bool storableInProjectFile(const QString &character)
{
    const std::string utf8 = character.toStdString();
    return cp1252ToUtf8(utf8ToCp1252(utf8)) == utf8;
}

// Clears a flag on every way out of a scope.
class FlagScope {
public:
    explicit FlagScope(bool &flag) : m_flag(flag) { m_flag = true; }
    ~FlagScope() { m_flag = false; }
    FlagScope(const FlagScope &) = delete;
    FlagScope &operator=(const FlagScope &) = delete;

private:
    bool &m_flag;
};

} // namespace

RecordEditor::RecordEditor(const EditorSpec &spec, EditorEnvironment env, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
    , m_spec(spec)
    , m_env(std::move(env))
    , m_locale(userNumberLocale())
{
    buildWindow();
    centreOnScreen();
    load();
}

RecordEditor::~RecordEditor()
{
    // An editor that goes away without its closing steps (the program
    // ends) leaves the database as it found it.
    if (m_db && m_db->inTransaction())
        (void)m_db->rollback();
}

bool RecordEditor::american() const
{
    return m_env.context.session.units == UnitSystem::American;
}

bool RecordEditor::converted(const Box &box) const
{
    return box.field && box.field->quantity;
}

QString RecordEditor::fieldOf(const Box &box)
{
    return qtext(box.field ? box.field->field : schema::kNameColumn);
}

TypedValue RecordEditor::typed(const Box &box) const
{
    const std::optional<Quantity> quantity = box.field ? box.field->quantity : std::nullopt;
    TypedValue v = readTyped(box.edit->text().toStdString(), quantity, m_env.context.session.units, m_locale);
    if (!std::isfinite(v.shown))
        v.shown = 0.0;  // too large for a number at all, as ParseNumber reads it
    return v;
}

double RecordEditor::number(const Box &box) const
{
    return typed(box).shown;
}

int RecordEditor::recordCount() const
{
    return m_set ? m_set->count() : 0;
}

int RecordEditor::position() const
{
    return m_set ? m_set->position() : -1;
}

// ---------------------------------------------------------------- window

void RecordEditor::buildWindow()
{
    setObjectName(qtext(m_spec.form));
    setWindowTitle(qtext(m_spec.caption));
    setModal(true);
    const UnitSystem units = m_env.context.session.units;

    auto *frame = new QGroupBox(QStringLiteral("Current Record"), this);
    frame->setObjectName(QStringLiteral("fraRecord"));
    auto *fields = new QVBoxLayout(frame);

    auto addBox = [&](const QString &boxName, const QString &caption, const EditorField *field) {
        auto *label = new QLabel(caption, frame);
        label->setObjectName(labelName(boxName));
        auto *edit = new SelectAllEdit(frame);
        edit->setObjectName(boxName);
        label->setBuddy(edit);
        if (field && !field->note.empty()) {
            auto *row = new QHBoxLayout;
            auto *note = new QLabel(qtext(field->note), frame);
            note->setObjectName(labelName(boxName) + QStringLiteral("Note"));
            row->addWidget(label);
            row->addStretch(1);
            row->addWidget(note);
            fields->addLayout(row);
        } else {
            fields->addWidget(label);
        }
        fields->addWidget(edit);
        fields->addSpacing(fontMetrics().lineSpacing() / 2);
        m_boxes.push_back(Box{edit, field});
    };

    addBox(QStringLiteral("txtName"), qtext(m_spec.nameCaption), nullptr);
    for (const EditorField &f : m_spec.fields)
        addBox(qtext(f.box), labelCaption(f, units), &f);
    fields->addStretch(1);

    // Wide enough for the longest name the table holds.
    const int nameWidth = m_spec.nameWidth();
    m_boxes.front().edit->setMaxLength(nameWidth);
    m_boxes.front().edit->setMinimumWidth(fontMetrics().averageCharWidth() * (nameWidth + 6));

    for (std::size_t i = 0; i < m_boxes.size(); ++i) {
        SelectAllEdit *edit = m_boxes[i].edit;
        if (i == 0)
            connect(edit, &QLineEdit::textEdited, this, [this] { nameEdited(); });
        else
            connect(edit, &QLineEdit::textEdited, this, [this, i] { changeRule(m_boxes[i]); });
        connect(edit, &SelectAllEdit::focusMovedAway, this, [this, i] {
            if (m_set)
                leaveBox(m_boxes[i]);
        });
    }

    auto makeButton = [this](const QString &name, const QString &caption) {
        auto *b = new QPushButton(caption, this);
        b->setObjectName(name);
        // Enter in a box must not run a command.
        b->setAutoDefault(false);
        return b;
    };
    m_find = makeButton(QStringLiteral("cmdFind"), QStringLiteral("Find Record..."));
    m_add = makeButton(QStringLiteral("cmdAddNew"), QStringLiteral("Add Record"));
    m_delete = makeButton(QStringLiteral("cmdDelete"), QStringLiteral("Delete Record"));
    m_close = makeButton(QStringLiteral("cmdClose"), QStringLiteral("Close"));
    connect(m_find, &QPushButton::clicked, this, &RecordEditor::findRecord);
    connect(m_add, &QPushButton::clicked, this, &RecordEditor::addRecord);
    connect(m_delete, &QPushButton::clicked, this, &RecordEditor::deleteRecord);
    connect(m_close, &QPushButton::clicked, this, &RecordEditor::reject);

    auto *buttons = new QVBoxLayout;
    buttons->addWidget(m_find);
    buttons->addWidget(m_add);
    buttons->addWidget(m_delete);
    buttons->addStretch(1);
    buttons->addWidget(m_close);

    m_navigator = new RecordNavigator(this);
    connect(m_navigator, &RecordNavigator::pressed, this, [this] {
        if (m_set)
            runLeaveBoxRules();
    });
    connect(m_navigator, &RecordNavigator::moveRequested, this, &RecordEditor::moveRecord);

    auto *layout = new QGridLayout(this);
    layout->addWidget(frame, 0, 0);
    layout->addLayout(buttons, 0, 1);
    layout->addWidget(m_navigator, 1, 0);
    // What a box stored when it was not what was typed; the editor never
    // stops the user with a message box for it.
    layout->addWidget(new EntryNoteLine(this), 2, 0, 1, 2);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    auto *help = new QShortcut(QKeySequence(Qt::Key_F1), this);
    connect(help, &QShortcut::activated, this, [this] { m_env.context.prompts.showHelp(m_spec.helpContext); });
    auto *findNext = new QShortcut(QKeySequence(Qt::Key_F3), this);
    connect(findNext, &QShortcut::activated, this, &RecordEditor::findNext);
    m_find->setToolTip(QStringLiteral("Find Next: F3"));

    m_boxes.front().edit->setFocus(Qt::OtherFocusReason);
}

void RecordEditor::centreOnScreen()
{
    adjustSize();
    kelvane::centreOnScreen(*this, parentWidget() ? parentWidget()->window() : QApplication::activeWindow());
}

// ---------------------------------------------------------------- loading

void RecordEditor::load()
{
    if (!m_env.list.isConnected()) {
        openDisabled();
        return;
    }
    const QString table = qtext(m_spec.schema.name);
    auto db = Database::open(m_env.context.databaseFile, Database::Mode::Exclusive);
    Result<std::unique_ptr<RecordSet>> set = db ? RecordSet::open(db.value(), table)
                                                : Result<std::unique_ptr<RecordSet>>(db.error());
    if (!set) {
        showError(set.error());
        openDisabled();
        return;
    }
    if (Status s = db.value()->beginTransaction(); !s) {
        showError(s.error());
        openDisabled();
        return;
    }
    m_db = db.value();
    m_set = std::move(set.value());

    // The count is complete once the last record was reached.
    (void)m_set->last();
    ShowRecordCount(m_set->count());
    if (Status s = m_set->first(); !s)
        showError(s.error());
    arrive();
    m_dataEdited = false;
}

void RecordEditor::openDisabled()
{
    m_find->setEnabled(false);
    m_add->setEnabled(false);
    m_delete->setEnabled(false);
    m_navigator->setMovesEnabled(false);
    for (Box &b : m_boxes)
        b.edit->setEnabled(false);
    m_close->setFocus(Qt::OtherFocusReason);
}

void RecordEditor::ShowRecordCount(int count)
{
    m_navigator->setCaption(QStringLiteral("Total Records: %1").arg(count));
    // Without Delete at one record, the table never loses its last one.
    m_find->setEnabled(count > 1);
    m_delete->setEnabled(count > 1);
}

// ---------------------------------------------------------------- boxes

void RecordEditor::fillBox(Box &box, const QString &value)
{
    box.edit->setText(value);  // clears QLineEdit's modified flag
    changeRule(box);
}

void RecordEditor::writeBox(Box &box, const QString &value)
{
    box.edit->setText(value);
    box.edit->setModified(true);
    changeRule(box);
}

void RecordEditor::convertBox(Box &box, const QString &value, bool modified)
{
    const bool edited = m_dataEdited;
    writeBox(box, value);
    box.edit->setModified(modified);
    m_dataEdited = edited;
}

void RecordEditor::changeRule(Box &box)
{
    if (box.field) {
        // A value the field cannot take empties the box while typing;
        // leaving it bounds whatever is left.
        const double stored = toStoredValue(*box.field, number(box), m_env.context.session.units);
        const bool fits = std::isfinite(stored) && (!box.field->whole || roundForStore(stored));
        if (!fits) {
            writeBox(box, QString());
            return;
        }
    }
    if (box.edit->isModified())
        m_dataEdited = true;
}

void RecordEditor::nameEdited()
{
    // Names never hold an apostrophe (a lookup quotes the name with it);
    // a typed or pasted one becomes a back-quote. A project file keeps a
    // name in Windows-1252, so a character it cannot keep is left out
    // here, where the user sees it, rather than turned into "?" in the
    // project, which would then find the name no more.
    Box &box = nameBox();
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

void RecordEditor::leaveBox(Box &box)
{
    if (!box.field) {
        const QString name = box.edit->text();
        if (name.trimmed().isEmpty())
            writeBox(box, qtext(kUntitled));
        else if (const QString kept = withoutTrailingBlanks(name); kept != name)
            writeBox(box, kept);
        return;
    }
    if (!box.edit->isModified())
        return;
    const UnitSystem units = m_env.context.session.units;
    const schema::Column &column = m_spec.column(*box.field);
    const QString text = box.edit->text();
    const TypedValue read = typed(box);
    const std::string caption = qtext(box.field->caption).section(u',', 0, 0).toStdString();
    if (read.refused) {
        writeBox(box, box.edit->textOnEntry());
        showEntryNote(box.edit, QString::fromStdString(entryNote(EntryNoteKind::OtherQuantity, caption,
                                                                 text.toStdString(),
                                                                 box.edit->text().toStdString())));
        return;
    }
    const double value = toStoredValue(*box.field, read.shown, units);
    const double stored = std::clamp(value, column.min, column.max);
    writeBox(box, formatValue(*box.field, toShownValue(*box.field, stored, units), m_locale));

    std::string note;
    if (!read.whole)
        note = entryNote(EntryNoteKind::NotReadWhole, caption, text.toStdString(), box.edit->text().toStdString());
    else if (stored > value)
        note = entryNote(EntryNoteKind::RaisedToMinimum, caption, text.toStdString(), box.edit->text().toStdString());
    else if (stored < value)
        note = entryNote(EntryNoteKind::LoweredToMaximum, caption, text.toStdString(), box.edit->text().toStdString());
    showEntryNote(box.edit, QString::fromStdString(note));
}

void RecordEditor::runLeaveBoxRules()
{
    for (Box &b : m_boxes)
        leaveBox(b);
}

// ---------------------------------------------------------------- records

void RecordEditor::toStoredUnits(std::vector<bool> &flags)
{
    const UnitSystem units = m_env.context.session.units;
    flags.assign(m_boxes.size(), false);
    for (std::size_t i = 0; i < m_boxes.size(); ++i) {
        Box &b = m_boxes[i];
        flags[i] = b.edit->isModified();
        if (!converted(b) || b.edit->text().isEmpty())
            continue;
        convertBox(b, formatValue(*b.field, toStoredValue(*b.field, number(b), units), m_locale), flags[i]);
    }
}

void RecordEditor::toDisplayUnits(Flags flags, const std::vector<bool> &restore)
{
    const UnitSystem units = m_env.context.session.units;
    for (std::size_t i = 0; i < m_boxes.size(); ++i) {
        Box &b = m_boxes[i];
        if (!converted(b) || b.edit->text().isEmpty())
            continue;
        const bool modified = flags == Flags::Restore && restore[i];
        convertBox(b, formatValue(*b.field, toShownValue(*b.field, number(b), units), m_locale), modified);
    }
}

Status RecordEditor::saveRecord()
{
    if (!m_set->hasCurrent())
        return success();  // an empty table has nothing to save
    for (const Box &b : m_boxes) {
        if (!b.edit->isModified())
            continue;
        QVariant value;
        if (!b.field) {
            // "Felt " would be a second "Felt" to every lookup, which
            // compares names without their trailing blanks.
            const QString name = b.edit->text();
            value = name.trimmed().isEmpty() ? name : withoutTrailingBlanks(name);
        } else if (b.field->whole) {
            // The change rule empties a box whose value does not fit.
            value = roundForStore(number(b)).value_or(0);
        } else {
            value = number(b);
        }
        if (Status s = m_set->setValue(fieldOf(b), value); !s)
            return s;
    }
    return m_set->update();
}

bool RecordEditor::leaveRecord(Action action)
{
    if (action == Action::Delete)
        return true;  // nothing is saved for a record that is going away

    std::vector<bool> flags;
    if (american())
        toStoredUnits(flags);  // the boxes hold stored units now
    const Status saved = m_deleteInProgress ? success() : saveRecord();
    if (saved) {
        if (american())
            toDisplayUnits(Flags::Clear);
        else
            for (Box &b : m_boxes)
                b.edit->setModified(false);  // the record holds what the boxes show
        m_saveFailed = false;
        return true;
    }

    // The operation is cancelled: the record stays current with the
    // user's values, shown as they were typed.
    if (american())
        toDisplayUnits(Flags::Restore, flags);
    m_saveFailed = true;
    if (isDuplicateName(saved.error())) {
        m_env.context.prompts.error(QStringLiteral("Such %1 already exists in database.").arg(qtext(m_spec.nameCaption).toLower()));
        nameBox().edit->setFocus(Qt::OtherFocusReason);
        nameBox().edit->selectAll();
    } else {
        showError(saved.error());
    }
    return false;
}

void RecordEditor::arrive()
{
    const bool current = m_set->hasCurrent() && !m_set->isAdding();
    for (Box &b : m_boxes) {
        QString value;
        if (current) {
            const QVariant v = m_set->value(fieldOf(b));
            if (!v.isNull() && v.isValid())
                value = b.field ? boundText(*b.field, v.toDouble(), m_locale) : v.toString();
        }
        fillBox(b, value);
    }
    if (american())
        toDisplayUnits(Flags::Clear);
    m_navigator->setPosition(m_set->position(), m_set->count());
}

bool RecordEditor::changeRecord(Action action, const std::function<Status()> &operation)
{
    if (!leaveRecord(action))
        return false;
    const Status moved = operation();
    arrive();
    if (!moved) {
        showError(moved.error());
        return false;
    }
    return true;
}

void RecordEditor::moveRecord(RecordNavigator::Move where)
{
    if (!m_set)
        return;
    RecordSet &set = *m_set;
    switch (where) {
    case RecordNavigator::Move::First:
        changeRecord(Action::MoveFirst, [&set] { return set.first(); });
        break;
    case RecordNavigator::Move::Previous:
        // Before the first record there is only the first record.
        changeRecord(Action::MovePrevious, [&set] { return set.position() > 0 ? set.previous() : set.first(); });
        break;
    case RecordNavigator::Move::Next:
        changeRecord(Action::MoveNext, [&set] { return set.position() < set.count() - 1 ? set.next() : set.last(); });
        break;
    case RecordNavigator::Move::Last:
        changeRecord(Action::MoveLast, [&set] { return set.last(); });
        break;
    }
}

void RecordEditor::returnTo(std::optional<RecordSet::Bookmark> mark)
{
    changeRecord(Action::Bookmark, [this, mark] { return mark ? m_set->moveTo(*mark) : m_set->first(); });
}

// ---------------------------------------------------------------- commands

void RecordEditor::addRecord()
{
    if (!m_set || !leaveRecord(Action::AddNew))
        return;  // the current record could not be saved: no new record is begun
    if (Status s = m_set->addNew(); !s) {
        showError(s.error());
        return;
    }
    arrive();  // the new record's boxes are empty

    const UnitSystem units = m_env.context.session.units;
    writeBox(nameBox(), QStringLiteral(" "));
    for (Box &b : m_boxes) {
        if (b.field)
            writeBox(b, formatValue(*b.field, toShownValue(*b.field, b.field->defaultValue, units), m_locale));
    }

    // Saving on the way to the last record makes it the last record.
    if (!changeRecord(Action::MoveLast, [this] { return m_set->last(); }))
        return;
    ShowRecordCount(m_set->count());
    // The single space is selected, so typing replaces it; leaving it
    // unchanged names the record "Untitled".
    nameBox().edit->setFocus(Qt::OtherFocusReason);
    nameBox().edit->selectAll();
}

void RecordEditor::deleteRecord()
{
    if (!m_set)
        return;
    if (m_env.context.prompts.question(QStringLiteral("Delete current record?"), false) != UserPrompts::Answer::Yes)
        return;

    const bool unsavedAddition = m_set->isAdding();
    if (unsavedAddition) {
        m_set->cancelUpdate();  // a new record that could not be saved is only dropped
    } else {
        (void)leaveRecord(Action::Delete);
        if (Status s = m_set->remove(); !s) {
            showError(s.error());
            return;
        }
    }
    m_dataEdited = true;
    {
        FlagScope deleting(m_deleteInProgress);
        if (unsavedAddition || !changeRecord(Action::MoveNext, [this] { return m_set->next(); }) || m_set->isEof())
            changeRecord(Action::MoveLast, [this] { return m_set->last(); });
    }
    ShowRecordCount(m_set->count());
}

void RecordEditor::findRecord()
{
    if (!m_set || !leaveRecord(Action::Find))
        return;  // a pending edit that cannot be saved stops the search
    const std::optional<RecordSet::Bookmark> mark = m_set->bookmark();
    if (!changeRecord(Action::MoveFirst, [this] { return m_set->first(); }))
        return;

    const QString prompt = QStringLiteral("Enter %1:").arg(qtext(m_spec.nameCaption).toLower());
    const QString answer = m_env.askFindText ? m_env.askFindText(prompt, m_env.lastFindText, m_spec.nameWidth())
                                             : QString();
    if (answer.isEmpty()) {
        returnTo(mark);
        return;
    }
    m_env.lastFindText = answer;

    // In table order, whatever order the screens' lists show.
    showSearchResult(m_set->findFirst(qtext(schema::kNameColumn), nameContains(answer)), mark);
}

void RecordEditor::findNext()
{
    if (!m_set || !m_find->isEnabled())
        return;
    if (m_env.lastFindText.isEmpty()) {
        findRecord();
        return;
    }
    if (!leaveRecord(Action::Find))
        return;  // a pending edit that cannot be saved stops the search
    const std::optional<RecordSet::Bookmark> mark = m_set->bookmark();
    showSearchResult(m_set->findNext(qtext(schema::kNameColumn), nameContains(m_env.lastFindText)), mark);
}

void RecordEditor::showSearchResult(const Result<bool> &found, std::optional<RecordSet::Bookmark> mark)
{
    if (found && found.value()) {
        arrive();
        return;
    }
    if (!found) {
        showError(found.error());
    } else {
        changeRecord(Action::MoveLast, [this] { return m_set->last(); });
        m_env.context.prompts.information(QStringLiteral("Record not found."));
    }
    returnTo(mark);
}

// ---------------------------------------------------------------- closing

void RecordEditor::reject()
{
    if (closeEditor())
        QDialog::reject();
}

bool RecordEditor::closeEditor()
{
    if (!m_set)
        return true;

    // Esc closes without the focus leaving the box being typed in: its
    // value is bounded as if the user had clicked Close.
    runLeaveBoxRules();

    UserPrompts &prompts = m_env.context.prompts;
    if (!m_dataEdited) {
        if (Status s = m_db->commit(); !s)
            (void)m_db->rollback();  // it held no changes
        release();
        return true;
    }

    switch (prompts.question(QStringLiteral("Save changes in database?"), true)) {
    case UserPrompts::Answer::Yes: {
        // The pending record is part of the transaction; when it cannot be
        // saved (a duplicate name) the editor stays open to correct it.
        if (!leaveRecord(Action::Close))
            return false;
        if (Status s = m_db->commit(); !s) {
            showError(s.error());
            return false;
        }
        release();
        Session &session = m_env.context.session;
        const Session::ChangeState kept = session.changeState();
        BusyPointer busy;
        const Status loaded = m_env.list.load(m_env.context.databaseFile);
        busy.restore();
        if (!loaded)
            prompts.warning(loadFailureText(m_env.context.databaseFile, m_env.list.table(), loaded.error()));
        if (m_env.refillControls)
            m_env.refillControls();
        // The reference data changed, not the project.
        session.restoreChangeState(kept);
        return true;
    }
    case UserPrompts::Answer::No:
        if (Status s = m_db->rollback(); !s)
            showError(s.error());
        release();
        return true;
    case UserPrompts::Answer::Cancel:
        break;
    }
    return false;
}

void RecordEditor::release()
{
    m_set.reset();
    m_db.reset();
}

void RecordEditor::showError(const Error &error)
{
    m_env.context.prompts.warning(errorText(error));
}

} // namespace kelvane
