#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Vector.h"

namespace engine {
class Transform;
}

namespace Tessivar {

// Follows the player smoothly, each position axis and rotation angle chosen on its own.
class PlayerCamera : public engine::Behaviour {
public:
    engine::Ref<engine::Transform> Target;
    // The camera's local position; also added on followed axes when there is no pivot.
    engine::Vector3 Offset{0.0f};
    // A rig moved instead of the camera.
    engine::Ref<engine::Transform> _pivot;
    float _movementSpeed = 10.0f;
    bool _followPositionX = true;
    bool _followPositionY = false;
    bool _followPositionZ = true;
    // Degrees per physics step.
    float _rotationSpeed = 6.0f;
    bool _followRotationX = false;
    bool _followRotationY = false;
    bool _followRotationZ = false;

    void Start() override;
    void FixedUpdate() override;

private:
    engine::Vector3 PositionGoal(const engine::Transform& target, const engine::Transform& moved) const;
    engine::Vector3 AnglesGoal(const engine::Transform& target, const engine::Transform& moved) const;

    engine::Ref<engine::Transform> _mainTransform;
};

}  // namespace Tessivar
