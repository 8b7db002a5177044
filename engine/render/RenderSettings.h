#pragma once

#include "engine/core/Vector.h"

namespace engine {

// The look of a scene beyond its lights: the ambient light and distance fog.
struct RenderSettings {
    Color Ambient{0.32f, 0.34f, 0.38f, 1.0f};
    // Without a fog colour of its own a scene fades into each camera's background colour.
    bool FogUsesBackground = true;
    Color FogColour{0.5f, 0.6f, 0.7f, 1.0f};
    // Exponential-squared fog: 0 turns it off; 0.02 hides things about 100 m away.
    float FogDensity = 0.012f;
};

}  // namespace engine
