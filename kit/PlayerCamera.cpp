/*
 * Moves one transform, the pivot if set and otherwise the camera itself, towards the target in
 * physics steps. Start picks that transform; FixedUpdate builds a position goal and an angle goal
 * and takes a bounded step to each.
 */
#include "kit/PlayerCamera.h"

#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "kit/Settings.h"

namespace Tessivar {

void PlayerCamera::Start() {
    if (Settings::Load().ShowWarnings && !Target) engine::Log::Error("Player Camera: target is null.");
    _mainTransform = _pivot ? _pivot.Get() : GetTransform();
    GetTransform()->SetLocalPosition(Offset);
}

void PlayerCamera::FixedUpdate() {
    const engine::Transform* target = Target.Get();
    engine::Transform* moved = _mainTransform.Get();
    if (!target || !moved) return;
    // At speed 10 and a physics step of 0.02 s the position changes by at most 0.2 units per step.
    const float step = _movementSpeed * engine::Time::FixedDeltaTime();
    moved->SetPosition(engine::Math::MoveTowards(moved->Position(), PositionGoal(*target, *moved), step));
    const engine::Quaternion goal = engine::Math::Euler(AnglesGoal(*target, *moved));
    moved->SetRotation(engine::Math::RotateTowards(moved->Rotation(), goal, _rotationSpeed));
}

// An axis that is not followed takes the moved transform's own coordinate as its goal, so there is
// nothing to move along it.
engine::Vector3 PlayerCamera::PositionGoal(const engine::Transform& target,
                                           const engine::Transform& moved) const {
    const engine::Vector3 own = moved.Position();
    // With a pivot the offset is left out, since Start has already given it to the camera as its
    // local position.
    const engine::Vector3 goal = target.Position() + (_pivot ? engine::Vector3(0.0f) : Offset);
    return {_followPositionX ? goal.x : own.x, _followPositionY ? goal.y : own.y,
            _followPositionZ ? goal.z : own.z};
}

engine::Vector3 PlayerCamera::AnglesGoal(const engine::Transform& target,
                                         const engine::Transform& moved) const {
    const engine::Vector3 own = moved.EulerAngles();
    const engine::Vector3 goal = target.EulerAngles();
    return {_followRotationX ? goal.x : own.x, _followRotationY ? goal.y : own.y,
            _followRotationZ ? goal.z : own.z};
}

}  // namespace Tessivar
