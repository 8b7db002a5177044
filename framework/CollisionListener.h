#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

namespace Veltrum {

// Relays the object's collisions and trigger contacts as events carrying the other object's
// transform.
class CollisionListener : public engine::Behaviour {
public:
    engine::Event<engine::Ref<engine::Transform>> CollisionEnterEvent;
    engine::Event<engine::Ref<engine::Transform>> CollisionExitEvent;
    engine::Event<engine::Ref<engine::Transform>> TriggerEnterEvent;
    engine::Event<engine::Ref<engine::Transform>> TriggerExitEvent;

    void OnCollisionEnter(const engine::Collision& collision) override;
    void OnCollisionExit(const engine::Collision& collision) override;
    void OnTriggerEnter(engine::Collider* other) override;
    void OnTriggerExit(engine::Collider* other) override;
};

}  // namespace Veltrum
