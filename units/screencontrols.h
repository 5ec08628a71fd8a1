#pragma once

// The controls of the Enclosures, Fenestration and Regime screens that
// hold a part of the project, and the order in which the refill writes
// them. The screens write their controls by walking this order, and the
// refill without screens (units/refill.h) walks the same order with each
// control's handling reduced to what reaches the record, so the two
// cannot part ways. Adding a numeric box means a row in the box table and
// a step here; the screen then only places it.

#include "model/lists.h"
#include "model/projectrecord.h"
#include "units/entry.h"

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace kelvane {

// "txtIsolCount(3)" for member 3 of a control array; the bare name for an
// index below 0 (a single control).
std::string indexedControlName(std::string_view control, int index);

// A full control name taken apart: "cboIntPos(3)" is "cboIntPos" and 3,
// "txtRoomTemp" is "txtRoomTemp" and -1. Empty for a name whose brackets
// hold no plain number.
struct ControlName {
    std::string_view control;
    int index = -1;
};
std::optional<ControlName> splitControlName(std::string_view name);

// Which member of an array a control's words name.
enum class ControlIndex { None, Surface, Aperture };

// A fixed list (its 0-based position) or a check box (0 clear, 1 checked)
// whose state a record field holds.
struct ChoiceSpec {
    std::string_view control;   // "cboIntPos", "chkSanNorm"
    std::string_view words;     // the caption the screen shows beside it
    ControlIndex indexKind;
    int first;                  // the array's indexes; -1, -1 for a single control
    int last;
    ListTexts (*texts)(int index);  // the list's entries; null for a check box
    int16_t &(*field)(ProjectRecord &record, int index);

    bool isCheckBox() const { return texts == nullptr; }
    bool hasIndex(int index) const { return first >= 0 ? index >= first && index <= last : index == -1; }
};

std::span<const ChoiceSpec> choiceControls();
const ChoiceSpec *findChoice(std::string_view control);

// The reference lists: the record keeps the chosen record's name.
enum class NameField { Insulation, Fenestration, City };

// One step of the refill: which control, of which screen, it writes.
enum class InputForm { Enclosures, Fenestration, Regime };

struct RefillStep {
    InputForm form;
    std::string_view control;
    int index = -1;
    const BoxSpec *box = nullptr;        // a numeric box
    const ChoiceSpec *choice = nullptr;  // a list position or a check box
    NameField name{};                    // otherwise a reference list

    std::string controlName() const { return indexedControlName(control, index); }
};

// Every setting of the refill in the order it makes them: the
// Enclosures, Fenestration and Regime screens in turn.
std::span<const RefillStep> refillOrder();

} // namespace kelvane
