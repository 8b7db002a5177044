#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/EnabledList.h"
#include "engine/core/Vector.h"

namespace engine {

// The air of a scene: the sky's gradient from the ground's colour below the horizon up to the
// zenith, the distance fog that fades the far world into the horizon, the ambient light, and
// how far and how dark the sun's shadows fall. The first enabled one in the loaded scenes holds;
// without any, cameras clear to their background colour and the renderer's defaults light it.
class Environment : public Behaviour {
public:
    void OnEnable() override { EnabledList<Environment>::Add(this); }
    void OnDisable() override { EnabledList<Environment>::Remove(this); }
    void OnDestroy() override { EnabledList<Environment>::Remove(this); }
    Color SkyZenith{0.24f, 0.42f, 0.72f, 1.0f};
    Color SkyHorizon{0.68f, 0.76f, 0.84f, 1.0f};
    Color SkyGround{0.36f, 0.34f, 0.3f, 1.0f};
    // The glow around the sun's position in the sky, added to the gradient (black for none).
    Color SunGlow{1.0f, 0.9f, 0.7f, 1.0f};
    Color FogColour{0.68f, 0.76f, 0.84f, 1.0f};
    // Exponential-squared fog: 0 turns it off; 0.02 hides things about 100 m away.
    float FogDensity = 0.012f;
    Color Ambient{0.32f, 0.34f, 0.38f, 1.0f};
    // Metres around the viewer that receive the sun's shadows; 0 turns shadows off.
    float ShadowDistance = 40.0f;
    // 1 takes all of the sun's light in shadow, 0 none.
    float ShadowStrength = 0.75f;
};

}  // namespace engine
