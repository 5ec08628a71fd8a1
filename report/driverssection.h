#pragma once

// "What drives the load", a section of the Report screen's panel: the
// tornado chart of the ten inputs the total load hangs on most, and the
// measures with what each would save. It shows the engine's analysis
// (engine/loaddrivers.h) of the project as it stands and computes nothing
// of its own.
//
// The analysis runs when the event loop is next free after a change, so a
// burst of keystrokes costs one analysis, and only while the section can
// be seen; a hidden section catches up when it is shown.
//
// Apply sets the measure's controls on the input screens as the user
// would, through each control's own handling: the record changes, the
// project is marked changed, the live total follows. Undo sets them back
// to what they showed before, the same way.

#include "engine/loaddrivers.h"
#include "model/result.h"
#include "report/detailssection.h"
#include "report/document/tornadochart.h"

#include <functional>
#include <optional>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTimer;
class QTreeWidget;

namespace kelvane {

struct AppContext;

class DriversSection : public DetailsSection {
    Q_OBJECT
public:
    explicit DriversSection(AppContext &context, QWidget *parent = nullptr);

    // How the program sets a control, running its handling once (the input
    // screens' setControlText and setControlPosition). Without them Apply
    // is off.
    struct ControlSetters {
        std::function<void(QLineEdit *, const QString &)> text;
        std::function<Status(QComboBox *, int)> position;
    };
    void setControlSetters(ControlSetters setters);

    // Finds an input screen's control by its name; by default, among the
    // children of this section's window.
    using ControlLookup = std::function<QWidget *(const QString &name)>;
    void setControlLookup(ControlLookup lookup) { m_lookup = std::move(lookup); }

    // The record may have changed: analyse it again once the event loop is free.
    void scheduleUpdate();
    // Analyses now, also when hidden.
    void analyseNow();

    const DriversAnalysis &analysis() const { return m_analysis; }
    const TornadoChart &chart() const { return m_chart; }

    // Applies the measure at `row` of the list; fails, changing nothing,
    // when a control it needs is not there.
    Status applyMeasure(int row);
    // Sets back the controls of the last measure applied.
    Status undoMeasure();
    bool canUndo() const { return m_undo.has_value(); }

Q_SIGNALS:
    // A measure was applied or undone: the record changed.
    void recordChanged();

protected:
    // The tables' calculation is new: so may be the record.
    void calculationChanged() override { scheduleUpdate(); }
    void showEvent(QShowEvent *event) override;

private:
    Status setControls(const std::vector<ControlSetting> &settings, std::vector<ControlSetting> *previous);
    QWidget *control(const QString &name) const;
    void showMeasures();
    void selectionChanged();

    AppContext &m_context;
    ControlSetters m_setters;
    ControlLookup m_lookup;
    QTimer *m_timer = nullptr;
    bool m_stale = true;

    QLabel *m_base = nullptr;
    QWidget *m_chartView = nullptr;
    QTreeWidget *m_measures = nullptr;
    QPushButton *m_apply = nullptr;
    QPushButton *m_undoButton = nullptr;
    QLabel *m_status = nullptr;

    DriversAnalysis m_analysis;
    TornadoChart m_chart;
    std::string m_separator = ".";
    UnitSystem m_units = UnitSystem::International;

    struct Undo {
        QString label;
        std::vector<ControlSetting> settings;
    };
    std::optional<Undo> m_undo;
};

} // namespace kelvane
