/*
 * Settles at start which animator to use and writes the speed into its float parameter on each
 * call; without an animator the call does nothing.
 */
#include "kit/PlayerAnimations.h"

#include "engine/animation/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "kit/Settings.h"

namespace Tessivar {

void PlayerAnimations::Start() {
    if (Settings::Load().ShowWarnings && _useAnotherAnimator && !_animator)
        engine::Log::Error("Player Animations: animator is null.");
    // Replaces whatever the scene had put in _animator.
    if (!_useAnotherAnimator) _animator = GetComponent<engine::Animator>();
}

void PlayerAnimations::UpdateAnimator(float speedMultiplier) {
    if (engine::Animator* animator = _animator.Get()) animator->SetFloat(SPEED_MULTIPLIER, speedMultiplier);
}

}  // namespace Tessivar
