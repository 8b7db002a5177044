#pragma once

#include "combat/CombatRegistration.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace engine {
class Light;
}

// The light of a flash (an explosion, a burst of flame): starts at its light's intensity and dies
// away to nothing over `_fadeTime` seconds of game time, instead of staying lit for as long as
// the effect lives.
class EffectLight : public engine::Behaviour {
public:
    void Start() override;
    void Update() override;

private:
    friend class CombatRegistration;

    float _fadeTime = 0.3f;
    engine::Ref<engine::Light> _light;
    float _startIntensity = 0.0f;
    float _age = 0.0f;
};
