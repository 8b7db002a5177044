#pragma once

#include <vector>

#include "engine/core/ProjectSettings.h"

namespace engine {

// The axes and buttons a project gets when its settings name none: "Horizontal" (a/d, left/right),
// "Vertical" (s/w, down/up), "Mouse X", "Mouse Y", "Mouse ScrollWheel"; "Fire1" (mouse 0,
// left ctrl), "Fire2" (mouse 1), "Fire3" (left shift), "Jump" (space), "Cancel" (escape).
std::vector<InputAxisSettings> DefaultInputAxes();
std::vector<InputButtonSettings> DefaultInputButtons();

}  // namespace engine
