#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Vector.h"

namespace engine {
class Joystick;
class Rigidbody;
}  // namespace engine

namespace Tessivar {

class PlayerAnimations;

// Drives the player's body over the ground from the on-screen joystick, or from W/A/S/D while
// the stick is left alone.
class PlayerMovement : public engine::Behaviour {
public:
    enum class MovementType { MoveAndRotate = 0, RotateAndMove = 1 };

    engine::Ref<engine::Joystick> _joystick;
    MovementType _movementType = MovementType::MoveAndRotate;
    float _movementSpeed = 10.0f;
    // Degrees per physics step.
    float _rotationSpeed = 6.0f;

    void Start() override;
    void FixedUpdate() override;

    // The stick's direction, or the keys' while the stick rests; never longer than 1.
    engine::Vector2 InputDirection() const;

private:
    void Turn(engine::Rigidbody& body, const engine::Vector3& direction) const;

    engine::Ref<engine::Rigidbody> _rigidbody;
    engine::Ref<PlayerAnimations> _playerAnimations;
};

}  // namespace Tessivar
