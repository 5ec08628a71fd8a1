/*
 * Turns a control's full name into the words a user knows it by, and builds the messages for a
 * project file whose list or check-box value cannot be shown. controlWords splits the name, finds
 * its choice row and appends the surface or aperture that the index names. Both message builders
 * start with kNotAProject and wrap those words around the bad value.
 */
#include "units/controlwords.h"

#include "units/screencontrols.h"

#include <array>

namespace kelvane {
namespace {

std::string_view beforeValue() { return " the value for "; }

} // namespace

std::string_view surfaceName(int e)
{
    // Slot 0 holds walls 5 and 6 together, then walls 1 to 4, the ceiling
    // and the floor.
    constexpr std::array<std::string_view, 7> kSurfaces = {"Walls 5 and 6", "Wall 1", "Wall 2", "Wall 3",
                                                           "Wall 4", "Ceiling", "Floor"};
    // Any index outside 0..6 gives an empty view, which controlWords takes as no surface and so
    // leaves the words bare.
    return e >= 0 && e < static_cast<int>(kSurfaces.size()) ? kSurfaces[static_cast<std::size_t>(e)] : "";
}

std::string apertureName(int a)
{
    return "Aperture " + std::to_string(a);
}

std::string controlWords(std::string_view control)
{
    const std::optional<ControlName> parts = splitControlName(control);
    const ChoiceSpec *choice = parts ? findChoice(parts->control) : nullptr;
    // A name that cannot be split, or whose base has no choice row, is returned as it is.
    if (!choice)
        return std::string(control);
    std::string words(choice->words);
    const int index = parts->index;
    if (choice->indexKind == ControlIndex::Surface && !surfaceName(index).empty()) {
        words += " of ";
        words += surfaceName(index);
    } else if (choice->indexKind == ControlIndex::Aperture && index >= 0) {
        words += " of " + apertureName(index);
    }
    return words;
}

std::string notInListText(std::string_view control, long long value, std::size_t count)
{
    return std::string(kNotAProject) + std::string(beforeValue()) + controlWords(control) + " ("
           + std::to_string(value) + ") is not one of its " + std::to_string(count) + " choices.";
}

std::string notACheckStateText(std::string_view control, long long value)
{
    return std::string(kNotAProject) + std::string(beforeValue()) + controlWords(control) + " ("
           + std::to_string(value) + ") is neither checked (1) nor clear (0).";
}

} // namespace kelvane
