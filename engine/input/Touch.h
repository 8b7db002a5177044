#pragma once

#include "engine/core/Vector.h"

namespace engine {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

// One finger on the screen this frame. Positions are screen pixels, origin bottom left, y up.
struct Touch {
    int FingerId = 0;
    Vector2 Position{0.0f};
    // Movement since the previous frame; zero in the frame the finger went down.
    Vector2 DeltaPosition{0.0f};
    TouchPhase Phase = TouchPhase::Began;
};

}  // namespace engine
