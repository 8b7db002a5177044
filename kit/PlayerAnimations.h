#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace engine {
class Animator;
}

namespace Tessivar {

// Feeds the movement's strength to the character's animation.
class PlayerAnimations : public engine::Behaviour {
public:
    static constexpr const char* SPEED_MULTIPLIER = "SpeedMultiplier";

    // True: _animator is set in the scene; false: the own object's is taken at start.
    bool _useAnotherAnimator = false;
    engine::Ref<engine::Animator> _animator;

    void Start() override;
    void UpdateAnimator(float speedMultiplier);
};

}  // namespace Tessivar
