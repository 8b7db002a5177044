/*
 * Moves a tagged fighter from the spawn-protection layer to the fighters' layer when it enters the
 * volume; objects on other layers keep the one they have.
 */
#include "player/SpawnShieldTrigger.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "player/Player.h"

void SpawnShieldTrigger::OnTriggerEnter(engine::Collider* other) {
    if (!other) return;
    const bool fighter =
        other->CompareTag("Player") || other->CompareTag("Enemy") || other->CompareTag("Commandos");
    engine::GameObject* object = other->GetGameObject();
    if (fighter && object->Layer() == Player::SPAWN_SHIELD_LAYER) object->SetLayer(FIGHTERS_LAYER);
}
