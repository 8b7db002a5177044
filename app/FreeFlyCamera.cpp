/*
 * Holds the view as yaw and pitch in degrees and rebuilds the rotation from them, so that roll
 * does not build up as the mouse turns it. Start takes both angles from the camera's first
 * direction and measures the level. Update then handles the keys, the view and the movement in
 * that order, so a move follows the direction set in the same frame.
 */
#include "app/FreeFlyCamera.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/Cursor.h"
#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "engine/physics/Collider.h"

using engine::Input;
using engine::KeyCode;

void FreeFlyCamera::Start() {
    const engine::Vector3 forward = GetTransform()->Forward();
    // Yaw is measured from +z towards +x: a forward of (1, 0, 0) gives 90 degrees.
    _yaw = std::atan2(forward.x, forward.z) * engine::Math::RAD_TO_DEG;
    // Looking down is positive: a forward y of -0.5 gives 30 degrees. The clamp guards asin
    // against rounding just past 1, which would yield NaN.
    _pitch = -std::asin(std::clamp(forward.y, -1.0f, 1.0f)) * engine::Math::RAD_TO_DEG;
    FindLevelBounds();
}

void FreeFlyCamera::FindLevelBounds() {
    _bounds.reset();
    for (const engine::Collider* collider : engine::Engine::Current().FindObjectsOfType<engine::Collider>()) {
        if (collider->IsTrigger || !collider->IsActiveAndEnabled()) continue;
        if (_bounds) {
            _bounds->Encapsulate(collider->GetBounds());
        } else {
            _bounds = collider->GetBounds();
        }
    }
    if (!_bounds) return;
    // Includes the start point, so the first move does not pull a camera placed outside the solids
    // back to them.
    _bounds->Encapsulate(GetTransform()->Position());
    const engine::Vector3 margin(SideMargin, 0.0f, SideMargin);
    *_bounds =
        engine::Bounds::FromMinMax(_bounds->Min() - margin - engine::Vector3(0.0f, 1.0f, 0.0f),
                                   _bounds->Max() + margin + engine::Vector3(0.0f, HeightMargin, 0.0f));
}

bool FreeFlyCamera::Key(KeyCode key) const {
    return _input ? _input->State().Held(key) : Input::GetKey(key);
}

bool FreeFlyCamera::KeyDown(KeyCode key) const {
    return _input ? _input->State().Pressed(key) : Input::GetKeyDown(key);
}

engine::Vector2 FreeFlyCamera::MouseDelta() const {
    return _input ? _input->State().MouseDelta() : Input::MouseDelta();
}

void FreeFlyCamera::Update() {
    if (KeyDown(KeyCode::Escape)) engine::Engine::Current().RequestQuit();
    if (KeyDown(KeyCode::N)) {
        Noclip = !Noclip;
        engine::Log::Info(Noclip ? "noclip on: the camera may leave the level" : "noclip off");
    }
    Look();
    Move();
}

void FreeFlyCamera::Look() {
    const bool looking = Key(KeyCode::Mouse1);
    engine::Cursor::SetLockState(looking ? engine::CursorLockMode::Locked : engine::CursorLockMode::None);
    if (!looking) return;
    const engine::Vector2 delta = MouseDelta();
    _yaw += delta.x * LookSensitivity;
    // Stops a degree short of straight up or down, where forward would line up with the vertical
    // axis.
    _pitch = std::clamp(_pitch - delta.y * LookSensitivity, -89.0f, 89.0f);
    GetTransform()->SetRotation(engine::Math::Euler(_pitch, _yaw, 0.0f));
}

void FreeFlyCamera::Move() {
    engine::Vector3 direction(0.0f);
    auto axis = [this](KeyCode negative, KeyCode positive) {
        return (Key(positive) ? 1.0f : 0.0f) - (Key(negative) ? 1.0f : 0.0f);
    };
    engine::Transform* transform = GetTransform();
    direction += transform->Forward() * axis(KeyCode::S, KeyCode::W);
    direction += transform->Right() * axis(KeyCode::A, KeyCode::D);
    direction += engine::VECTOR_UP * axis(KeyCode::Q, KeyCode::E);
    // No keys, or opposite keys that cancel out, leave a zero vector, and normalising that would
    // give NaN.
    if (glm::dot(direction, direction) < 1e-6f) return;
    const bool fast = Key(KeyCode::LeftShift) || Key(KeyCode::RightShift);
    const float speed = Speed * (fast ? FastFactor : 1.0f) * engine::Time::UnscaledDeltaTime();
    engine::Vector3 position = transform->Position() + glm::normalize(direction) * speed;
    // After noclip is switched off outside the level, the next move brings the camera back to the
    // nearest edge.
    if (_bounds && !Noclip) position = glm::clamp(position, _bounds->Min(), _bounds->Max());
    transform->SetPosition(position);
}
