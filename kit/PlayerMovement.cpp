/*
 * Turns input into a horizontal velocity and a turn of the body in each physics step. Start looks
 * up the parts, InputDirection reads the stick or the keys, and FixedUpdate sets the velocity,
 * calls Turn and passes the input's strength to the animations. Without a body FixedUpdate does
 * nothing, and the animations get no update either.
 */
#include "kit/PlayerMovement.h"

#include <glm/geometric.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/core/RequiredParts.h"
#include "engine/input/Input.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/Joystick.h"
#include "kit/PlayerAnimations.h"
#include "kit/Settings.h"

namespace Tessivar {
namespace {

float KeyAxis(engine::KeyCode negative, engine::KeyCode positive) {
    // Both keys held cancel out to 0.
    return (engine::Input::GetKey(positive) ? 1.0f : 0.0f) - (engine::Input::GetKey(negative) ? 1.0f : 0.0f);
}

}  // namespace

void PlayerMovement::Start() {
    if (Settings::Load().ShowWarnings && !_joystick) engine::Log::Error("Player Movement: joystick is null.");
    // Looked up outside RequiredParts because the player can move without animations.
    _playerAnimations = GetComponent<PlayerAnimations>();
    engine::RequiredParts parts(*this);
    _rigidbody = parts.Get<engine::Rigidbody>();
    parts.AllFound();
}

engine::Vector2 PlayerMovement::InputDirection() const {
    engine::Vector2 direction(0.0f);
    if (const engine::Joystick* joystick = _joystick.Get()) direction = joystick->Direction();
    if (direction == engine::Vector2(0.0f))
        direction = {KeyAxis(engine::KeyCode::A, engine::KeyCode::D),
                     KeyAxis(engine::KeyCode::S, engine::KeyCode::W)};
    const float length = glm::length(direction);
    // Only input longer than 1 is shortened: W and D together give (1, 1), length 1.41, and become
    // about (0.71, 0.71), while a stick tilted to 0.5 keeps its 0.5.
    return length > 1.0f ? direction / length : direction;
}

void PlayerMovement::FixedUpdate() {
    engine::Rigidbody* body = _rigidbody.Get();
    if (!body) return;
    const engine::Vector2 input = InputDirection();
    const engine::Vector3 direction(input.x, 0.0f, input.y);
    const float magnitude = glm::length(direction);
    // Read before the velocity is overwritten and put back in both branches, so that a fall goes
    // on while the player walks or stands.
    const float fall = body->Velocity().y;
    if (magnitude == 0.0f) {
        body->SetVelocity({0.0f, fall, 0.0f});
    } else {
        const engine::Vector3 heading =
            _movementType == MovementType::MoveAndRotate ? direction : GetTransform()->Forward();
        engine::Vector3 velocity = heading * _movementSpeed * magnitude;
        velocity.y = fall;
        body->SetVelocity(velocity);
        Turn(*body, direction);
    }
    if (PlayerAnimations* animations = _playerAnimations.Get()) animations->UpdateAnimator(magnitude);
}

// Called only with a non-zero direction, since a zero vector has no heading to look along.
void PlayerMovement::Turn(engine::Rigidbody& body, const engine::Vector3& direction) const {
    const engine::Quaternion goal = engine::Math::LookRotation(direction);
    body.MoveRotation(engine::Math::RotateTowards(body.Rotation(), goal, _rotationSpeed));
}

}  // namespace Tessivar
