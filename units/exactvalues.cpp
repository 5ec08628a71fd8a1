#include "units/exactvalues.h"

#include "units/refill.h"

namespace kelvane {
namespace {

// Every numeric field a box edits, once (txtWallLength and txtLWallLength
// share WallLength but not its indexes).
template <typename Visit>
void forEachField(Visit visit)
{
    for (const BoxSpec &box : numericBoxes()) {
        if (!box.isArray()) {
            visit(box.field, -1);
            continue;
        }
        for (int i = box.first; i <= box.last; ++i)
            visit(box.field, i);
    }
}

} // namespace

void ExactValues::remember(const ProjectRecord &before, const ProjectRecord &after)
{
    const ProjectRecord exactlyRefilled = refilledRecord(exact(before), UnitSystem::International);
    m_values.clear();
    forEachField([&](Field field, int index) {
        const int32_t exactValue = fieldValue(exactlyRefilled, field, index);
        const int32_t rounded = fieldValue(after, field, index);
        if (exactValue != rounded)
            m_values.push_back(Value{field, index, exactValue, rounded});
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
    return refilledRecord(r, UnitSystem::International);
}

void ExactValues::restore(ProjectRecord &record)
{
    record = exact(record);
    forget();
}

} // namespace kelvane
