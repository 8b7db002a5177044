#pragma once

#include <vector>

#include "engine/core/Vector.h"
#include "engine/ui/RaycastResult.h"

namespace engine {

// Finds the raycast targets of the screen-space canvases under a screen position. Elements draw
// in tree order (later siblings and children over earlier ones), canvases by sorting order.
// World-space canvases are drawn in the 3D view and take no pointer input.
class GraphicRaycaster {
public:
    // Clears `results` and fills it with every hit, topmost first. Reuses the vector's storage.
    static void RaycastAll(const Vector2& screenPosition, std::vector<RaycastResult>& results);
};

}  // namespace engine
