#include "refdb/editors/recordeditor.h"

#include "refdb/database.h"
#include "refdb/dberror.h"
#include "refdb/referencelist.h"
#include "shared/appcontext.h"
#include "shared/text/text.h"
#include "shared/userprompts.h"
#include "shared/widgets/busypointer.h"
#include "shared/widgets/selectalledit.h"
#include "shared/widgets/windowplacement.h"

#include <QApplication>
#include <QPushButton>
#include <QShortcut>

namespace kelvane {
namespace {

// The Find dialog's matching rule: the text anywhere in the name, capitals
// and small letters alike.
std::function<bool(const QVariant &)> nameContains(const QString &text)
{
    return [text](const QVariant &name) { return name.toString().contains(text, Qt::CaseInsensitive); };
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
    , m_form(EditorForm::build(*this, spec, m_env.context.session.units))
    , m_boxes(spec, m_form.boxes, m_env.context.session)
{
    connectCommands();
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

int RecordEditor::recordCount() const
{
    return m_set ? m_set->count() : 0;
}

int RecordEditor::position() const
{
    return m_set ? m_set->position() : -1;
}

// ---------------------------------------------------------------- window

void RecordEditor::connectCommands()
{
    connect(m_form.find, &QPushButton::clicked, this, &RecordEditor::findRecord);
    connect(m_form.add, &QPushButton::clicked, this, &RecordEditor::addRecord);
    connect(m_form.remove, &QPushButton::clicked, this, &RecordEditor::deleteRecord);
    connect(m_form.close, &QPushButton::clicked, this, &RecordEditor::reject);
    connect(m_form.navigator, &RecordNavigator::pressed, this, [this] {
        if (m_set)
            m_boxes.runLeaveBoxRules();
    });
    connect(m_form.navigator, &RecordNavigator::moveRequested, this, &RecordEditor::moveRecord);

    auto *help = new QShortcut(QKeySequence(Qt::Key_F1), this);
    connect(help, &QShortcut::activated, this, [this] { m_env.context.prompts.showHelp(m_spec.helpContext); });
    auto *findNext = new QShortcut(QKeySequence(Qt::Key_F3), this);
    connect(findNext, &QShortcut::activated, this, &RecordEditor::findNext);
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
    m_boxes.setBound(true);

    // The count is complete once the last record was reached.
    (void)m_set->last();
    ShowRecordCount(m_set->count());
    if (Status s = m_set->first(); !s)
        showError(s.error());
    arrive();
    m_boxes.setDataEdited(false);
}

void RecordEditor::openDisabled()
{
    m_form.find->setEnabled(false);
    m_form.add->setEnabled(false);
    m_form.remove->setEnabled(false);
    m_form.navigator->setMovesEnabled(false);
    m_boxes.setEnabled(false);
    m_form.close->setFocus(Qt::OtherFocusReason);
}

void RecordEditor::ShowRecordCount(int count)
{
    m_form.navigator->setCaption(QStringLiteral("Total Records: %1").arg(count));
    // Without Delete at one record, the table never loses its last one.
    m_form.find->setEnabled(count > 1);
    m_form.remove->setEnabled(count > 1);
}

// ---------------------------------------------------------------- records

Status RecordEditor::saveRecord()
{
    if (!m_set->hasCurrent())
        return success();  // an empty table has nothing to save
    if (Status s = m_boxes.writeTo(*m_set); !s)
        return s;
    return m_set->update();
}

bool RecordEditor::leaveRecord(Action action)
{
    if (action == Action::Delete)
        return true;  // nothing is saved for a record that is going away

    std::vector<bool> flags;
    if (american())
        m_boxes.toStoredUnits(flags);  // the boxes hold stored units now
    const Status saved = m_deleteInProgress ? success() : saveRecord();
    if (saved) {
        if (american())
            m_boxes.toDisplayUnits(EditorBoxes::Flags::Clear);
        else
            m_boxes.clearModified();  // the record holds what the boxes show
        m_saveFailed = false;
        return true;
    }

    // The operation is cancelled: the record stays current with the
    // user's values, shown as they were typed.
    if (american())
        m_boxes.toDisplayUnits(EditorBoxes::Flags::Restore, flags);
    m_saveFailed = true;
    if (isDuplicateName(saved.error())) {
        m_env.context.prompts.error(QStringLiteral("Such %1 already exists in database.").arg(qtext(m_spec.nameCaption).toLower()));
        m_boxes.nameBox()->setFocus(Qt::OtherFocusReason);
        m_boxes.nameBox()->selectAll();
    } else {
        showError(saved.error());
    }
    return false;
}

void RecordEditor::arrive()
{
    m_boxes.bind(*m_set, m_set->hasCurrent() && !m_set->isAdding());
    m_form.navigator->setPosition(m_set->position(), m_set->count());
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
    m_boxes.writeDefaults();

    // Saving on the way to the last record makes it the last record.
    if (!changeRecord(Action::MoveLast, [this] { return m_set->last(); }))
        return;
    ShowRecordCount(m_set->count());
    // The single space is selected, so typing replaces it; leaving it
    // unchanged names the record "Untitled".
    m_boxes.nameBox()->setFocus(Qt::OtherFocusReason);
    m_boxes.nameBox()->selectAll();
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
    m_boxes.setDataEdited(true);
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
    if (!m_set || !m_form.find->isEnabled())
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
    m_boxes.runLeaveBoxRules();

    UserPrompts &prompts = m_env.context.prompts;
    if (!m_boxes.dataEdited()) {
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
    m_boxes.setBound(false);
    m_set.reset();
    m_db.reset();
}

void RecordEditor::showError(const Error &error)
{
    m_env.context.prompts.warning(errorText(error));
}

} // namespace kelvane
