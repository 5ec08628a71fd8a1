#pragma once

// frmMain: the frame that holds the four screens as maximised child
// windows, with the menus, the toolbar and the status bar. It orchestrates;
// the file commands, the refill and the navigation live in their own
// classes.

#include "engine/split.h"
#include "refdb/referencelist.h"

#include <QKeySequence>
#include <QMainWindow>

#include <functional>
#include <memory>
#include <optional>

class QLabel;
class QMdiArea;
class QMdiSubWindow;
class QMenu;
class QToolBar;

namespace kelvane {

struct AppContext;
class ControlRefill;
class DropFilter;
class FileCommands;
class JobWindow;
class MdiNavigator;
class ProjectDocument;
class RecentFiles;
class Screen;
class ScreenNavigator;

// The four screens, in loading order.
struct ScreenSet {
    Screen *enclosures = nullptr;    // frm1
    Screen *fenestration = nullptr;  // frm2
    Screen *regime = nullptr;        // frm3
    Screen *report = nullptr;        // frm4
};

// What the main window asks of the Report screen beyond the Screen
// interface: its Recalculate (the last step of every refill) and the
// print commands of the File menu.
struct ReportCommands {
    std::function<void()> recalculate;
    std::function<void()> print;
    std::function<void()> printSetupAndPreview;
    std::function<void()> exportPdf;
};

// The Edit menu opens the reference editors through this hook: it is
// called with the table to edit and should run that editor modally (and,
// after a commit, reload the list and call RefillControls()). The program
// always sets it; a window without one (in tests) opens nothing.
using EditorHook = std::function<void(ReferenceTable)>;

// Edit > Reference Database...: offers the database choice again and,
// when another database is chosen, switches the lists to it.
using DatabaseHook = std::function<void()>;

class MainWindow : public QMainWindow {
    Q_OBJECT
public:
    explicit MainWindow(AppContext &context, QWidget *parent = nullptr);
    ~MainWindow() override;

    // The navigator the Report screen is built with; valid before load().
    ScreenNavigator &navigator();

    // The parent to build screen `index` (0 frm1 .. 3 frm4) on: the child
    // window that will show it. A screen built elsewhere is moved there by
    // load(), but moving a screen into another window applies its style
    // to every control once more, which costs start-up time.
    QWidget *screenPlace(int index) const;

    // Loading the main window: the screens become child windows in order
    // and load their lists, the unit system is applied (to the record that
    // is still all zeros), then a new project is created and shown. The
    // Report screen is in front. The window is sized and centred, not shown.
    void load(const ScreenSet &screens, ReportCommands report, UnitSystem units);

    void setEditorHook(EditorHook hook) { m_editorHook = std::move(hook); }
    void setDatabaseHook(DatabaseHook hook) { m_databaseHook = std::move(hook); }
    // The reference lists the screens select from, for telling the user
    // which stored names they lack. Set it before load().
    void setReferenceCatalog(const ReferenceCatalog *catalog) { m_catalog = catalog; }
    // The Report screen's supply air temperature, °C: a job's rooms
    // without their own are computed with it.
    void setSupplyTemperature(double celsius);
    // Called at exit to close the help windows the program opened.
    void setHelpCloser(std::function<void()> closer) { m_closeHelp = std::move(closer); }

    ProjectDocument &document();
    FileCommands &fileCommands();
    void RefillControls();
    // The message on names the reference lists lack, as every refill ends.
    void reportMissingNames();

    // The View menu: Units = index, check mark, refill with DocChanged kept.
    void switchUnits(int index);

    // Moves the focus to the tool strip and back, so that the field being
    // typed in runs its leave-field handling (bounds, unit text) before a
    // menu or toolbar command acts on the record. The File commands run it
    // themselves as well, for their keys reach them without a menu opening.
    void CommitActiveField();

    // The toolbar's one handler: acts on the button's key ("New", "Open",
    // "Save", "Print", "Enclosures", "Fenestration", "Regime", "Report");
    // any other key does nothing.
    void ButtonClick(const QString &key);

    // F1: the topic of the highlighted top-level menu, else of the active
    // screen.
    void showContextHelp();
    void showAbout();

    QMdiArea *mdiArea() const { return m_mdi; }

    // A file from outside: the command line, a second start, the file
    // manager. The window comes to the front; a file (when not empty) is
    // opened as File > Open opens it, through ConfirmSaveChanges. While a
    // dialog is open the file waits until it has closed.
    void openRequested(const QString &file);
    // Shown, raised, out of its minimised state and given the keyboard.
    void bringToFront();

    // File menu: the recent files, most recent first.
    QStringList recentFiles() const;
    void openRecentFile(int index);
    // The status bar's live total from the project as it now stands.
    void updateLiveTotal();

    // The Job window (made on first use), and opening a job file as File >
    // Open Job does, for the command line, a drop, a second start and the
    // recent files.
    JobWindow &jobWindow();
    void openJob(const QString &file);

protected:
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void createMenus();
    void createToolBar();
    QMenu *addTopMenu(const QString &name, const QString &text, int helpContext);
    QAction *addItem(QMenu *menu, const QString &name, const QString &text, void (MainWindow::*slot)(),
                     std::optional<QKeySequence::StandardKey> key = std::nullopt);
    void createScreenPlaces();
    void addScreen(int index, Screen *screen);
    void rebuildWindowMenu();
    void rebuildRecentFiles();
    void openPendingFiles();
    bool handleDrop(QEvent *event);
    void chooseDatabase();
    void openEditor(ReferenceTable table);
    void setUnitChecks(int index);
    void print();
    void printSetupAndPreview();
    void exportPdf();
    void fileNew();
    void fileOpen();
    void fileSave();
    void fileSaveAs();
    void fileNewJob();
    void fileOpenJob();
    void fileSaveJob();
    void fileSaveJobAs();
    void showJobWindow();
    QString projectForJob();
    void exitProgram();
    void editInsulation();
    void editFenestration();
    void editCity();
    void helpContents();
    Screen *activeScreen() const;
    void sizeAndCentre();
    // The window as the user left it at the last orderly exit: size,
    // position and maximised state (on a display that still exists), the
    // screen in front and each screen's arrangement.
    void restoreArrangement();
    void saveArrangement() const;

    AppContext &m_context;
    std::unique_ptr<ProjectDocument> m_document;
    std::unique_ptr<MdiNavigator> m_navigator;
    std::unique_ptr<ControlRefill> m_refill;
    std::unique_ptr<FileCommands> m_files;
    ReportCommands m_report;
    const ReferenceCatalog *m_catalog = nullptr;
    double m_supplyTemperature = kDefaultSupplyTemperature;  // °C, until the Report screen says
    EditorHook m_editorHook;
    DatabaseHook m_databaseHook;
    std::unique_ptr<RecentFiles> m_recent;
    std::unique_ptr<JobWindow> m_job;
    QStringList m_pendingOpens;
    bool m_openingPending = false;
    DropFilter *m_dropFilter = nullptr;
    std::function<void()> m_closeHelp;

    QMdiArea *m_mdi = nullptr;
    QWidget *m_picToolBar = nullptr;
    QToolBar *m_toolBar = nullptr;
    QMenu *m_windowMenu = nullptr;
    QWidget *m_screenPlaces[4] = {};
    QAction *m_unitsOption[2] = {};
    QAction *m_recentItems[4] = {};
    QAction *m_recentSeparator = nullptr;
    QLabel *m_liveTotal = nullptr;
    bool m_closing = false;
};

} // namespace kelvane
