#pragma once

#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/SceneEvent.h"

namespace engine {
class GameObject;
}

namespace Tessivar {

// Turns touching (collisions and trigger volumes alike) into two events carrying the other object.
class Trigger : public engine::Behaviour {
public:
    bool _useTagsLimit = false;
    // Accepted tags; empty entries are skipped. With the limit on and no entries, all count.
    std::vector<std::string> _allowedTags;
    engine::SceneEvent<engine::GameObject*> OnEnterTrigger;
    engine::SceneEvent<engine::GameObject*> OnExitTrigger;

    void OnCollisionEnter(const engine::Collision& collision) override;
    void OnCollisionExit(const engine::Collision& collision) override;
    void OnTriggerEnter(engine::Collider* other) override;
    void OnTriggerExit(engine::Collider* other) override;

    bool Accepts(const engine::GameObject& object) const;
    void Enter(engine::GameObject* object);
    void Exit(engine::GameObject* object);
};

}  // namespace Tessivar
