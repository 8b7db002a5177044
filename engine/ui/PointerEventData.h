#pragma once

#include "engine/core/Vector.h"

namespace engine {

class GameObject;

// One pointer (a finger, or the left mouse button) as the event system routes it. Handlers get
// the same record from press to release.
struct PointerEventData {
    // The finger id, or MOUSE for the left mouse button.
    static constexpr int MOUSE = -1;

    int PointerId = MOUSE;
    // Screen pixels, origin bottom left.
    Vector2 Position{0.0f};
    // Movement since the pointer's previous event.
    Vector2 Delta{0.0f};
    Vector2 PressPosition{0.0f};
    bool Dragging = false;
    // A press handler may clear it so dragging starts with the first movement.
    bool UseDragThreshold = true;
    // The object the press went to; valid only during a handler call.
    GameObject* PointerPress = nullptr;
};

}  // namespace engine
