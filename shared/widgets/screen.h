#pragma once

// What the main window needs of each of its four screens (frm1 Enclosures,
// frm2 Fenestration, frm3 Regime, frm4 Report).

#include "model/result.h"

#include <QString>
#include <QWidget>

namespace kelvane {

// The four screens' form names: their objectNames, and the first part of
// a control's path ("frm1/txtIsolCount(1)").
inline constexpr QLatin1String kEnclosuresForm{"frm1"};
inline constexpr QLatin1String kFenestrationForm{"frm2"};
inline constexpr QLatin1String kRegimeForm{"frm3"};
inline constexpr QLatin1String kReportForm{"frm4"};

class Screen : public QWidget {
    Q_OBJECT
public:
    using QWidget::QWidget;

    // Loading the screen: fills its fixed lists and its reference list
    // (the Report screen connects the print table). Selects nothing.
    virtual void load() = 0;

    // This screen's share of refilling every control from the record, in
    // the screen's fixed order; every setting runs the control's own
    // handling. Fails when a control cannot take the record's value (a
    // list position outside its list); the main window then runs the
    // refill's failure path. The main window runs frm1, frm2, frm3, frm4
    // in this order, clears DocChanged, then recalculates.
    virtual Status refill() = 0;

    // Help topic of the screen (F1).
    virtual int helpContext() const = 0;

    // The screen became the active window (the Report screen recalculates).
    virtual void activated() {}

    // How the user has arranged the screen (the Report screen's panel), as
    // a short text the main window keeps across runs; restoring a text
    // this screen cannot read changes nothing.
    virtual QString arrangement() const { return {}; }
    virtual void restoreArrangement(const QString &) {}

Q_SIGNALS:
    // The change handling of one of the screen's controls ran: the record
    // may hold a new value. Sent for the user's edits and the program's
    // settings alike, the refill's included.
    void recordEdited();
};

// How the Report screen leads from a result row to the control that
// governs it, without knowing the input screens' classes.
class ScreenNavigator {
public:
    virtual ~ScreenNavigator() = default;
    // The control named `control` (e.g. "txtIsolCount(3)") on the screen
    // named `screen` ("frm1", "frm2", "frm3"), or nullptr.
    virtual QWidget *control(const QString &screen, const QString &control) const = 0;
    // Brings that screen to the front and gives `control` the focus.
    virtual void showAndFocus(const QString &screen, QWidget *control) = 0;
};

} // namespace kelvane
