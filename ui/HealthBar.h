#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace engine {
class Animator;
class AudioSource;
class Registry;
class Text;
}  // namespace engine

// The player's health on the match display; pulses (animator trigger "Size") and sounds at every
// change.
class HealthBar : public engine::Behaviour {
public:
    static constexpr const char* PULSE_TRIGGER = "Size";

    void Start() override;
    void OnDestroy() override;
    void OnChangeHealth(int health);

private:
    friend void RegisterGameUiComponents(engine::Registry& registry);

    engine::Ref<engine::Text> _text;
    engine::Ref<engine::Animator> _animator;
    engine::Ref<engine::AudioSource> _source;
    bool _listening = false;
};
