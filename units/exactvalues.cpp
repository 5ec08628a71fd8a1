#include "units/exactvalues.h"

#include "units/refill.h"

namespace kelvane {
namespace {

// Every numeric box, once (txtWallLength and txtLWallLength share
// WallLength but not its indexes).
template <typename Visit>
void forEachBox(Visit visit)
{
    for (const BoxSpec &box : numericBoxes()) {
        if (!box.isArray()) {
            visit(box, -1);
            continue;
        }
        for (int i = box.first; i <= box.last; ++i)
            visit(box, i);
    }
}

} // namespace

void ExactValues::remember(const ProjectRecord &before, const ProjectRecord &after)
{
    const ProjectRecord exactlyRefilled = refilledRecord(exact(before), UnitSystem::International);
    m_values.clear();
    forEachBox([&](const BoxSpec &box, int index) {
        const int32_t exactValue = fieldValue(exactlyRefilled, box.field, index);
        const int32_t rounded = fieldValue(after, box.field, index);
        // Only what the look rounded: a value that shows otherwise (a
        // derived wall that overflows in one system and not the other) is
        // what the screens showed and the figures used.
        if (exactValue != rounded && shownText(exactValue, box.quantity, UnitSystem::American)
                                         == shownText(rounded, box.quantity, UnitSystem::American))
            m_values.push_back(Value{box.field, index, exactValue, rounded});
    });
}

ProjectRecord ExactValues::exact(const ProjectRecord &record) const
{
    if (m_values.empty())
        return record;
    ProjectRecord r = record;
    for (const Value &v : m_values) {
        int32_t &field = fieldRef(r, v.field, v.index);
        if (field == v.rounded)
            field = v.exact;
    }
    // An exact wall 1 or 2 is also the exact wall 3 or 4 of a rectangular
    // room, whoever copied the rounded one.
    for (int wall : {1, 2}) {
        if (const int mirrored = mirroredWall(r.RoomLayout, wall))
            r.WallLength[static_cast<std::size_t>(mirrored)] = r.WallLength[static_cast<std::size_t>(wall)];
    }
    return r;
}

void ExactValues::restore(ProjectRecord &record)
{
    record = exact(record);
    forget();
}

} // namespace kelvane
