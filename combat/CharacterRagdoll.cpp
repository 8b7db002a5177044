#include "combat/CharacterRagdoll.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"

void CharacterRagdoll::FindRigidbodies() {
    _rigidbodies.clear();
    for (engine::Rigidbody* body : GetGameObject()->GetComponentsInChildren<engine::Rigidbody>(true)) {
        _rigidbodies.emplace_back(body);
    }
}

void CharacterRagdoll::TurnOn() {
    Switch(true);
}

void CharacterRagdoll::TurnOff() {
    Switch(false);
}

void CharacterRagdoll::Switch(bool simulated) {
    for (const auto& body : _rigidbodies) {
        if (!body) continue;
        body->UseGravity = simulated;
        body->IsKinematic = !simulated;
    }
    // The simulation reads field changes at its next step; a push given right after switching on
    // must find the bones already dynamic.
    engine::Physics::SyncTransforms();
}

void CharacterRagdoll::ThroughTo(engine::Vector3 direction, float power) {
    for (const auto& body : _rigidbodies) {
        if (body) body->AddForce(direction * power, engine::ForceMode::Impulse);
    }
}
