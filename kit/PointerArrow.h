#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneEvent.h"
#include "engine/core/Vector.h"

namespace engine {
class Transform;
}

namespace Tessivar {

// Circles the player pointing at a goal and reports when the player has reached it.
class PointerArrow : public engine::Behaviour {
public:
    enum class ReachAction { Disable = 0, Destroy = 1 };

    bool _setTargetFromInspector = false;
    // Idle while empty.
    engine::Ref<engine::Transform> Target;
    // True: _player is set in the scene; false: the object tagged "Player", found at start.
    bool _setPlayerManually = false;
    engine::Ref<engine::Transform> _player;
    float _distanceToPlayer = 1.5f;
    float _reachDistance = 1.0f;
    engine::Vector3 _positionOffset{0.0f};
    engine::Vector3 _eulerAnglesOffset{0.0f};
    ReachAction _reachAction = ReachAction::Disable;
    engine::SceneEvent<> OnReach;

    void Start() override;
    void Update() override;

private:
    void Follow(const engine::Vector3& player, const engine::Vector3& target);
};

}  // namespace Tessivar
