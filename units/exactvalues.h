#pragma once

// Looking at a project in American units must not change it.
//
// A refill in American units writes every box in whole inches, °F, BTU/h
// and cu.ft/min, and each box stores what it shows, converted back: 2700
// mm becomes 106 in and 2692 mm. While American units are shown the
// record holds those values, so the figures stay what American units
// have always given. But the refill's values are remembered here with
// what the same refill gives without rounding — the exact values of the
// refilled record, so the copy of walls 1 and 2 into walls 3 and 4 of a
// rectangular room counts, not what the record held before it. Every
// remembered value that nobody changed since is saved, and put back by a
// refill in International units, as its exact value: a round trip
// without an edit returns the refilled record exactly, and a value edited
// in American units keeps its edit.

#include "model/projectrecord.h"
#include "units/entry.h"

#include <cstdint>
#include <vector>

namespace kelvane {

class ExactValues {
public:
    // After a refill in American units that turned `before` into `after`:
    // every numeric field that the refill in exact units would have left
    // otherwise but that shows alike, with that exact value. A field that
    // still held the value an earlier refill left keeps its exact value.
    void remember(const ProjectRecord &before, const ProjectRecord &after);

    // Before a refill in International units: the record as exact() gives
    // it. Forgets everything.
    void restore(ProjectRecord &record);

    // The record with every remembered field that still holds its rounded
    // value given its exact value, and walls 3 and 4 of a rectangular room
    // as long as walls 1 and 2: what is saved. The record as it is when
    // nothing is remembered.
    ProjectRecord exact(const ProjectRecord &record) const;

    // A new or loaded record has nothing to go back to.
    void forget() { m_values.clear(); }
    bool empty() const { return m_values.empty(); }

private:
    struct Value {
        Field field;
        int index;
        int32_t exact;
        int32_t rounded;
    };

    std::vector<Value> m_values;
};

} // namespace kelvane
