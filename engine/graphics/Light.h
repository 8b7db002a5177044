#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/EnabledList.h"
#include "engine/core/Vector.h"

namespace engine {

enum class LightType { Directional, Point };

// A directional light shines along its object's forward axis; a point light from its position,
// fading to nothing at Range.
class Light : public Behaviour {
public:
    void OnEnable() override { EnabledList<Light>::Add(this); }
    void OnDisable() override { EnabledList<Light>::Remove(this); }
    void OnDestroy() override { EnabledList<Light>::Remove(this); }
    LightType Type = LightType::Point;
    Color Colour{1.0f, 1.0f, 1.0f, 1.0f};
    float Intensity = 1.0f;
    float Range = 10.0f;
};

}  // namespace engine
