#pragma once

#include <memory>

#include "combat/CombatRegistration.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace engine {
class AudioClip;
class AudioSource;
}  // namespace engine

// A shooting target that falls when hit and stands up again after a random pause.
class TargetScript : public engine::Behaviour {
public:
    void Update() override;
    // Falls at once (a blast's knock-down), unless it is already down.
    void KnockDown();

    float randomTime = 0.0f;
    bool routineStarted = false;
    bool isHit = false;
    float minTime = 1.0f;
    float maxTime = 3.0f;
    std::shared_ptr<const engine::AudioClip> upSound;
    std::shared_ptr<const engine::AudioClip> downSound;
    engine::Ref<engine::AudioSource> audioSource;

private:
    engine::Routine DelayTimer();
    void PlayAnimation(const char* state) const;
    void PlaySound(const std::shared_ptr<const engine::AudioClip>& clip) const;
};
