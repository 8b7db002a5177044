/*
 * Start records the light's intensity, and Update scales that fixed value down until both light
 * and component switch off.
 */
#include "combat/EffectLight.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/RequiredParts.h"
#include "engine/core/Time.h"
#include "engine/graphics/Light.h"

void EffectLight::Start() {
    engine::RequiredParts parts(*this);
    _light = parts.Get<engine::Light>();
    if (!parts.AllFound()) return;
    _startIntensity = _light->Intensity;
}

void EffectLight::Update() {
    _age += engine::Time::DeltaTime();
    // With a fade of 0.3, an age of 0.15 leaves 0.5, so the light is at a quarter strength.
    const float left = _fadeTime > 0.0f ? std::max(0.0f, 1.0f - _age / _fadeTime) : 0.0f;
    // Bright at first and quickly dimmer, as a flash looks.
    _light->Intensity = _startIntensity * left * left;
    if (left > 0.0f) return;
    _light->SetEnabled(false);
    SetEnabled(false);
}
