#pragma once

// The Job window: a job's rooms in a table, each row as the Report screen
// shows that room's file, with the block total under them. The rows are
// computed by the engine (engine/job.h) from the files on disk; the
// window only shows them. A room file changed elsewhere (another program,
// the project being edited, saved) is noticed and its row computed anew.

#include "engine/job.h"
#include "shared/jobfile/jobfile.h"

#include <QStringList>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QComboBox;
class QPushButton;
class QHBoxLayout;
class QFileSystemWatcher;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QSpinBox;
class QTableWidget;

namespace kelvane {

class UserPrompts;

inline constexpr auto kJobFilter = "Job Files (*.rcj);;All Files (*)";
// The help topic of the Job window (F1).
inline constexpr int kJobHelpContext = 112;

class JobWindow : public QWidget {
    Q_OBJECT

public:
    // What the window asks of the program around it.
    struct Hooks {
        // Opens a room's file in the four screens, through the question
        // whether to save the project being edited.
        std::function<void(const QString &file)> openRoom;
        // The file of the project being edited, saved first if the user
        // agrees; empty when it has none (or the user declined).
        std::function<QString()> currentProject;
        // A job file was opened or saved under its name.
        std::function<void(const QString &file)> fileUsed;
    };

    // `catalog` may be null: no reference names, every named product
    // counts as missing.
    JobWindow(UserPrompts &prompts, const ReferenceCatalog *catalog, UnitSystem units, Hooks hooks,
              QWidget *parent = nullptr);
    ~JobWindow() override;

    const Job &job() const { return m_job; }
    QString fileName() const { return m_fileName; }
    bool isChanged() const { return m_changed; }
    UnitSystem units() const { return m_units; }
    const JobRoomResult &roomResult(int row) const { return *m_results.at(static_cast<std::size_t>(row)); }
    const BlockFigures &block() const { return m_block; }
    QTableWidget *table() const { return m_table; }

    // The job may be put aside: asks only when it has changed; Yes saves
    // it (asking for a name when it has none).
    bool confirmSaveChanges();
    void newJob();
    void openJobDialog();
    // Reads `file` as the job (after confirmSaveChanges); a file that is
    // no job is refused with a message and the job shown stays.
    bool openJob(const QString &file);
    bool save();
    bool saveAs();

    void addRoomsDialog();
    void addRooms(const QStringList &files);
    void addCurrentProject();
    void removeSelectedRoom();
    void moveSelectedRoom(int delta);
    void setRoomName(int row, const QString &name);
    bool setRoomCount(int row, int count);
    void setRoomType(int row, RoomType type);
    // The room's own supply air temperature, °C, or none to use the
    // program's; one outside the range the split takes is refused with a
    // warning.
    bool setRoomSupplyTemperature(int row, std::optional<double> celsius);
    void setDiversity(int percent);
    void openRoom(int row);
    int selectedRoom() const;
    void selectRoom(int row);

    // Puts `widget` into the row of commands at the window's foot, ahead
    // of Save Job (the print commands, app/jobprinting.h).
    void addCommand(QWidget *widget);
    // A push button of the window's rows of commands: its control name, its
    // text with the access key, its name for a screen reader; Enter in
    // the window's boxes does not press it.
    static QPushButton *commandButton(const QString &name, const QString &text, const QString &accessible,
                                      QWidget *parent);

    // A project file was saved (or opened): rows naming it are computed
    // anew at once.
    void projectSaved(const QString &file);
    void setUnits(UnitSystem units);
    // The supply air temperature of the Report screen, °C: the rooms
    // without their own are computed anew with it.
    void setProgramSupplyTemperature(double celsius);
    double programSupplyTemperature() const { return m_programSupply; }
    // Every row anew: the reference data may have changed.
    void recomputeAll();

protected:
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildControls();
    void clear();
    void evaluate(std::size_t row);
    // Computes anew, shows, and updates the block for the rooms whose
    // (cleaned) file path `affected` picks.
    void recomputeRooms(const std::function<bool(const QString &)> &affected);
    void showRow(int row);
    void showBlock();
    void showAll();
    void showHeaderFields();
    QSize fittingSize() const;
    void setChanged(bool changed);
    void updateCaption();
    void watchRooms();
    void roomFilesChanged();
    void roomEdited(int row, int column);
    void supplyTemperatureTyped(int row, const QString &text);
    void selectionChanged();
    bool saveTo(const QString &file);

    UserPrompts &m_prompts;
    const ReferenceCatalog *m_catalog;
    UnitSystem m_units;
    double m_programSupply = kDefaultSupplyTemperature;  // °C
    Hooks m_hooks;

    Job m_job;
    QString m_fileName;
    bool m_changed = false;
    std::vector<std::unique_ptr<JobRoomResult>> m_results;  // one per room, in order
    BlockFigures m_block;
    bool m_showing = false;  // the table is being filled: its change signals are not edits

    QLineEdit *m_title = nullptr;
    QLineEdit *m_customer = nullptr;
    QPlainTextEdit *m_notes = nullptr;
    QSpinBox *m_diversity = nullptr;
    QTableWidget *m_table = nullptr;
    QComboBox *m_roomType = nullptr;
    // What acts on the chosen room: enabled only with one to act on.
    QPushButton *m_remove = nullptr;
    QPushButton *m_moveUp = nullptr;
    QPushButton *m_moveDown = nullptr;
    QPushButton *m_openRoom = nullptr;
    QLabel *m_blockText = nullptr;
    QHBoxLayout *m_commands = nullptr;
    QFileSystemWatcher *m_watcher = nullptr;
    QStringList m_changedPaths;
    QTimer m_changeTimer;
};

} // namespace kelvane
