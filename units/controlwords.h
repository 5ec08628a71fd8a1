#pragma once

// What a user knows the lists and check boxes of the screens by, and the
// words for a project file that sets one of them to something it cannot
// show. The screens and the refill without screens word it alike.

#include "model/projectfile.h"

#include <cstddef>
#include <string>
#include <string_view>

namespace kelvane {

// "Walls 5 and 6" (slot 0), "Wall 1" .. "Wall 4", "Ceiling", "Floor".
std::string_view surfaceName(int e);
// "Aperture 4".
std::string apertureName(int a);

// Entry `place` of the Place of Installation list as the list shows it:
// a wall with the way it faces for wall 1's orientation `wallOrient`
// ("Wall 1 (South)"), the ceiling as it is. The record stores the place's
// position only, so these words can follow the room.
std::string installationPlaceText(int place, int wallOrient);

// "Construction", "Type of Wall 3", "Exterior Shading of Aperture 4",
// "Minimum Rate", for a control's full name ("cboIntPos(3)"). A name the
// table lacks is given back as it is.
std::string controlWords(std::string_view control);

// What the program does about a file that is no project.
inline constexpr std::string_view kNewProjectStandsIn = "A new project stands in its place.";

// "This file is not a Kelvane project, or it is damaged: the value for
// Construction (20617) is not one of its 3 choices."
std::string notInListText(std::string_view control, long long value, std::size_t count);
// "... the value for Minimum Rate (2) is neither checked (1) nor clear (0)."
std::string notACheckStateText(std::string_view control, long long value);

} // namespace kelvane
