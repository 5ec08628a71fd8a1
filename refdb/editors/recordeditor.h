#pragma once

// frmIsol, frmFen, frmCity: the reference record editors, one dialog
// driven by a field table (editorfields.h). The window is built by
// EditorForm and its boxes follow EditorBoxes' rules; the dialog itself
// moves between records, adds, deletes and finds them, and keeps the
// transaction.
//
// Everything done while the editor is open is one transaction on the
// reference database; closing commits it (then the input screen's list is
// reloaded and the screens refilled) or rolls it back. When the input
// screen could not load its list, the editor opens disabled: empty boxes,
// and only Close works.

#include "refdb/editors/editorboxes.h"
#include "refdb/editors/editorfields.h"
#include "refdb/editors/editorform.h"
#include "refdb/editors/querydialog.h"
#include "refdb/editors/recordnavigator.h"
#include "refdb/recordset.h"

#include <QDialog>

#include <functional>
#include <memory>
#include <vector>

namespace kelvane {

struct AppContext;
class Database;
class ReferenceList;

// What an editor works with besides its field table.
struct EditorEnvironment {
    AppContext &context;                   // units, prompts, DatabaseFile, DocChanged
    ReferenceList &list;                   // the input screen's list of the same table
    std::function<void()> refillControls;  // RefillControls, after a commit
    QString &lastFindText;                 // the owner keeps it across openings
    FindTextAsker askFindText;
};

class RecordEditor : public QDialog {
    Q_OBJECT
public:
    // Loads the editor: builds the window, opens the table and begins the
    // transaction, or opens disabled.
    RecordEditor(const EditorSpec &spec, EditorEnvironment env, QWidget *parent = nullptr);
    ~RecordEditor() override;

    const EditorSpec &spec() const { return m_spec; }

    // False in the disabled mode, and once the editor has closed.
    bool isBound() const { return m_set != nullptr; }
    bool dataEdited() const { return m_boxes.dataEdited(); }
    bool saveFailed() const { return m_saveFailed; }
    int recordCount() const;
    int position() const;  // 0-based, -1 without a current saved record

    // The commands of the buttons and the navigator.
    void findRecord();
    // F3: the next record, after the current one, that matches the text
    // last searched for; without one, Find Record asks for a text.
    void findNext();
    void addRecord();
    void deleteRecord();
    void moveRecord(RecordNavigator::Move move);

    // Close, Esc and the close box: the closing steps. The editor stays
    // open when the user cancels or the pending record cannot be saved.
    void reject() override;

private:
    enum class Action { MoveFirst, MovePrevious, MoveNext, MoveLast, AddNew, Delete, Find, Bookmark, Close };

    void connectCommands();
    void load();
    void openDisabled();
    void centreOnScreen();

    void ShowRecordCount(int count);

    bool leaveRecord(Action action);
    Status saveRecord();
    void arrive();
    bool changeRecord(Action action, const std::function<Status()> &operation);
    void returnTo(std::optional<RecordSet::Bookmark> mark);
    void showSearchResult(const Result<bool> &found, std::optional<RecordSet::Bookmark> mark);

    bool closeEditor();
    void release();
    void showError(const Error &error);

    bool american() const;

    const EditorSpec &m_spec;
    EditorEnvironment m_env;
    EditorForm m_form;
    EditorBoxes m_boxes;

    std::shared_ptr<Database> m_db;
    std::unique_ptr<RecordSet> m_set;

    bool m_saveFailed = false;
    bool m_deleteInProgress = false;
};

} // namespace kelvane
