#pragma once

// Where a caption of the gains table leads: the input screen and the
// control that governs the row. Which control that is depends on what the
// input screens show at that moment (an insulation chosen, an L-shaped
// room, detailed gains), so the rule asks whether a control is visible.

#include <QString>

#include <functional>
#include <optional>

namespace kelvane {

struct NavigationTarget {
    QString screen;   // "frm1", "frm2", "frm3"
    QString control;  // empty: only bring the screen to the front

    friend bool operator==(const NavigationTarget &, const NavigationTarget &) = default;
};

// Whether the control named `control` on the screen named `screen` is shown.
using ControlVisible = std::function<bool(const QString &screen, const QString &control)>;

// The target of a click on the gains caption named `caption`
// ("lblWall(3)", "lblAperture(2)", "lblVentilation", "lblSupplementary(4)",
// "lblSafe"); nothing for a caption that leads nowhere.
std::optional<NavigationTarget> gainsCaptionTarget(const QString &caption, const ControlVisible &visible);

} // namespace kelvane
