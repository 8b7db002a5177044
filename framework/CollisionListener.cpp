/*
 * Turns the four collision and trigger callbacks into events with one payload type, so subscribers
 * need not know which kind of contact supplied the transform.
 */
#include "framework/CollisionListener.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"

namespace Veltrum {

namespace {
// A missing object becomes an empty reference and the event is still raised, so handlers have to
// check the transform before using it.
engine::Ref<engine::Transform> PlacementOf(const engine::GameObject* object) {
    return object ? object->GetTransform() : nullptr;
}
engine::Ref<engine::Transform> PlacementOf(const engine::Collider* collider) {
    return collider ? collider->GetTransform() : nullptr;
}
}  // namespace

void CollisionListener::OnCollisionEnter(const engine::Collision& collision) {
    CollisionEnterEvent.Raise(PlacementOf(collision.GameObject));
}

void CollisionListener::OnCollisionExit(const engine::Collision& collision) {
    CollisionExitEvent.Raise(PlacementOf(collision.GameObject));
}

void CollisionListener::OnTriggerEnter(engine::Collider* other) {
    TriggerEnterEvent.Raise(PlacementOf(other));
}

void CollisionListener::OnTriggerExit(engine::Collider* other) {
    TriggerExitEvent.Raise(PlacementOf(other));
}

}  // namespace Veltrum
