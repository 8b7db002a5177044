#pragma once

#include "engine/core/Vector.h"

namespace engine {

// The look of a scene without an Environment of its own (the ambient light and distance fog), and
// how the frame is made.
struct RenderSettings {
    Color Ambient{0.32f, 0.34f, 0.38f, 1.0f};
    // Without a fog colour of its own a scene fades into each camera's background colour.
    bool FogUsesBackground = true;
    Color FogColour{0.5f, 0.6f, 0.7f, 1.0f};
    // Exponential-squared fog: 0 turns it off; 0.02 hides things about 100 m away.
    float FogDensity = 0.012f;
    // The share of the window's width and height the world is drawn at, from 0.25 to 1 (one that is
    // not a number draws at full scale); below 1 the world is drawn into a smaller buffer and
    // stretched onto the window, under the screen's canvases drawn at the window's size (slow devices).
    float RenderScale = 1.0f;
    // Draw into a buffer of our own even at full scale, so screenshots can read the frame after the
    // window has shown it. Off, a full-scale frame goes straight to the window.
    bool KeepFrame = false;
};

}  // namespace engine
