#pragma once

#include "engine/core/Vector.h"

namespace engine {

class GameObject;
class Graphic;

// One UI element under a screen position. The pointers are valid until objects are removed.
struct RaycastResult {
    GameObject* Target = nullptr;
    Graphic* Element = nullptr;
    int SortingOrder = 0;
    // Draw position within its canvas: higher draws later, on top.
    int Depth = 0;
    Vector2 ScreenPosition{0.0f};
};

}  // namespace engine
