#pragma once

// Reading what a user typed into a numeric box, by the screens and the
// reference editors alike.
//
// A number may be followed by a unit of its quantity ("4.5 m" in a
// millimetre box, "20 ft" in an inch box, "77 °F" in a Celsius box,
// "1.5 kW" in a watt box); the value is converted to the unit the box
// shows. A length may also be written in two parts, a larger unit and the
// smaller one that divides it: feet and inches ("12'6\"", "12' 6\"",
// "12 ft 6 in", and "12'6" with the inches left unmarked), metres and
// centimetres or millimetres ("3 m 50 cm"); the smaller part must be less
// than one of the larger unit. A unit of another quantity ("20 mm" in a
// temperature box, "3 m" in a count) is refused: the box keeps what it
// held. The locale's group separator counts only in well-formed groups
// whose leading group is not zero ("1,500" is fifteen hundred where ","
// groups); otherwise a single comma is a decimal comma ("0,035", "2,75").
// What still cannot be read whole falls back to the number the text
// begins with, as LeadingNumber reads it, and says so, so that the box
// can tell the user what it stored.

#include "model/session.h"
#include "units/units.h"

#include <optional>
#include <string>
#include <string_view>

namespace kelvane {

struct TypedValue {
    double shown = 0.0;  // in the unit the box shows (the unit system's unit of its quantity)
    bool whole = true;   // the text was read whole: a number, and perhaps a unit its quantity knows
    bool refused = false;  // a number with a unit of another quantity: nothing of it may be stored
};

// `quantity` empty: a bare number (a count, a latitude, a fraction) that
// takes no unit.
TypedValue readTyped(std::string_view text, std::optional<Quantity> quantity, UnitSystem units,
                     const NumberLocale &locale);

// The number of a text without a unit, by the rules above; empty when the
// text is not a number as a whole.
std::optional<double> readNumber(std::string_view text, const NumberLocale &locale);

// Why leaving a box stored something other than what was typed.
enum class EntryNoteKind {
    NotReadWhole,      // the text could not be read whole; its leading number counted
    RaisedToMinimum,   // the value was below what the box takes
    LoweredToMaximum,  // the value was above what the box takes
    OtherQuantity,     // the unit belongs to another quantity; the box kept its value
    TooLarge,          // the number does not fit the box at all; the box was emptied
};

// What the box tells the user about it: `caption` names the box, `typed`
// is the text as typed, `written` what the box now shows.
std::string entryNote(EntryNoteKind kind, std::string_view caption, std::string_view typed, std::string_view written);

} // namespace kelvane
