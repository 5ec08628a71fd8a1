#pragma once

// The numeric-entry rules shared by every numeric box of the input
// screens, and the table that says, per box, which field it edits, in
// which quantity and within which bounds. The screens bind their boxes
// from this table; the command-line refill walks the same table, so a
// rule lives here once.

#include "model/session.h"
#include "units/units.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace kelvane {

// The numeric fields of the record that boxes edit.
enum class Field {
    WallHeight, WallLength, IsolCount, IntTemp, SolarPercent,
    ApertHeight, ApertWidth, FenNumber, ShadePercent,
    RoomTemp, RoomHum, VentRate, VentTemp, VentHum, GroundTemp,
    People, SanNormRate, Electric, Nonelectric, MiscGains, Safety,
};

// The field itself; `index` is the array index (ignored for single fields).
int32_t &fieldRef(ProjectRecord &record, Field field, int index = 0);
int32_t fieldValue(const ProjectRecord &record, Field field, int index = 0);

// How a wall length box is bounded by its partner wall besides its fixed
// bounds: walls 1 and 2 never shorter than walls 3 and 4, walls 3 and 4
// never longer than walls 1 and 2.
enum class CrossBound {
    None,
    AtLeastWallPlus2,   // txtWallLength(i): not below WallLength(i + 2)
    AtMostWallMinus2,   // txtLWallLength(i): not above WallLength(i - 2)
};

// One numeric box, or one control array of them (indexes first..last; a
// single box has first = last = -1). `control` is the control's name,
// e.g. "txtWallLength" for txtWallLength(1) and txtWallLength(2).
struct BoxSpec {
    std::string_view control;
    Field field;
    Quantity quantity;
    int32_t min;
    int32_t max;
    int first;
    int last;
    std::string_view tag;  // what the box holds, in words
    CrossBound cross = CrossBound::None;

    bool isArray() const { return first >= 0; }
    bool hasIndex(int index) const { return isArray() ? index >= first && index <= last : index == -1; }
};

// Every numeric box of the Enclosures, Fenestration and Regime screens
// (the table lives with the screens' other controls, units/screencontrols.cpp).
std::span<const BoxSpec> numericBoxes();
const BoxSpec *findBox(std::string_view control);

// One box: its table row and its index (-1 for a single box).
struct BoxRef {
    const BoxSpec *box = nullptr;
    int index = -1;
};

// The box a full control name names ("txtWallLength(1)", "txtRoomTemp"),
// or empty for a name that is no numeric box or an index outside its array.
std::optional<BoxRef> findControl(std::string_view name);

// "txtWallLength(1)" for an array member, "txtWallHeight" for a single box.
std::string controlName(const BoxSpec &box, int index);

// What an edit of the box's text does to the record (every keystroke, and
// every setting of the text by the program): the leading number,
// converted to the stored unit, rounded half to even. Empty when it does
// not fit a 32-bit integer: the box must then be emptied, and the empty
// text is itself an edit that stores 0.
// The text is read as typed text is (units/typedtext.h): a unit after
// the number, the locale's grouping, a decimal comma.
std::optional<int32_t> storedFromText(std::string_view text, Quantity q, UnitSystem units,
                                      const NumberLocale &locale = {});

// What leaving the box writes back: the leading number converted to the
// stored unit (not rounded), brought within [min, max], converted to the
// shown unit and written as a whole number with the unit text.
std::string textOnLeave(std::string_view text, Quantity q, UnitSystem units, int32_t min, int32_t max);

// The text a box shows for a stored value: converted to the shown unit,
// a whole number, then the unit text ("2000 mm", "79 in", "1").
std::string shownText(int32_t stored, Quantity q, UnitSystem units);

// What leaving the box brings a value (stored unit, unrounded) to, for the
// record as it stands: first the box's fixed bounds, then its cross-bound
// (walls 1 and 2 not shorter than walls 3 and 4, walls 3 and 4 not longer
// than walls 1 and 2). The result stays unrounded: it is shown, and only
// the shown text is stored.
double boundedOnLeave(const BoxSpec &box, int index, const ProjectRecord &record, double storedValue);

// Leaving box `index` of `box`: the text it writes back, bounded as
// boundedOnLeave says. Setting that text runs the box's edit handling,
// which stores the value.
std::string textOnLeave(const BoxSpec &box, int index, const ProjectRecord &record, std::string_view text,
                        UnitSystem units);

// Leaving box `index` of `box`: the text it writes back, and the note that
// tells the user when that is not what was typed, read whole and within
// the box's bounds (empty when there is nothing to tell).
struct LeftBox {
    std::string text;
    std::string note;
};
LeftBox leaveBox(const BoxSpec &box, int index, const ProjectRecord &record, std::string_view text, UnitSystem units,
                 const NumberLocale &locale = {});

// The box in words: "Height", "Length of Wall 3", "Number of Insulation
// Layers of Ceiling", "Total Quantity of Aperture 2".
std::string boxWords(const BoxSpec &box, int index);

// Length of wall 5 (wall 1 - wall 3) or wall 6 (wall 2 - wall 4) in mm.
// Empty when the difference does not fit a 32-bit integer: the box whose
// edit caused it is then emptied.
std::optional<int32_t> derivedWallLength(const ProjectRecord &record, int wall);

// That length as the derived labels show it ("2000 mm", "79 in"), or empty
// as above.
std::optional<std::string> derivedWallLengthText(const ProjectRecord &record, int wall, UnitSystem units);

} // namespace kelvane
