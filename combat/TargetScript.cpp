/*
 * Drops the target when isHit is set and raises it again after a pause. Update starts one
 * DelayTimer per hit, guarded by routineStarted, and the timer clears both flags so that the next
 * hit counts.
 */
#include "combat/TargetScript.h"

#include "engine/animation/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"

void TargetScript::Update() {
    randomTime = engine::Random::Shared().Range(minTime, maxTime);
    if (isHit && !routineStarted) {
        PlayAnimation("target_down");
        PlaySound(downSound);
        StartCoroutine(DelayTimer());
        routineStarted = true;
    }
}

// Only plays the fall and sets the flag; the next Update adds the sound and starts the timer that
// raises the target.
void TargetScript::KnockDown() {
    if (isHit) return;
    PlayAnimation("target_down");
    isHit = true;
}

engine::Routine TargetScript::DelayTimer() {
    co_await engine::WaitForSeconds{randomTime};
    PlayAnimation("target_up");
    PlaySound(upSound);
    isHit = false;
    routineStarted = false;
}

void TargetScript::PlayAnimation(const char* state) const {
    if (engine::Animator* animator = GetComponent<engine::Animator>()) animator->Play(state);
}

void TargetScript::PlaySound(const std::shared_ptr<const engine::AudioClip>& clip) const {
    if (!audioSource) return;
    audioSource->Clip = clip;
    audioSource->Play();
}
