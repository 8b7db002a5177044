#pragma once

#include <vector>

#include "engine/core/ProjectSettings.h"

namespace engine {

// The axes and buttons a project gets when its settings name none, the same as the game's
// project file: "Horizontal" and "Vertical" (a/d, s/w, arrows, d-pad, left stick), "Mouse X" and
// "Mouse Y" (mouse, right stick), "Mouse ScrollWheel"; "Fire1" (mouse 0, left ctrl, right
// trigger), "Fire2" (mouse 1, left trigger), "Fire3" (left shift, left stick pushed forward),
// "Jump", "Cancel", "Reload", "Grenade", "Weapon 1", "Weapon 2", "Switch Weapon", "Submit", "Back".
std::vector<InputAxisSettings> DefaultInputAxes();
std::vector<InputButtonSettings> DefaultInputButtons();

}  // namespace engine
