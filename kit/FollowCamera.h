#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace engine {
class Transform;
}

namespace Tessivar {

// Turns a world-space label or bar to face the same way as the main camera.
class FollowCamera : public engine::Behaviour {
public:
    engine::Ref<engine::Transform> _camera;

    void Awake() override;
    void Start() override;
    void LateUpdate() override;
};

}  // namespace Tessivar
