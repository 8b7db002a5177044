/*
 * Looks upward from the collider that entered for a fighter first and only then for a plain body,
 * so a fighter is killed through its own hit handling and not destroyed.
 */
#include "combat/KillPlane.h"

#include "combat/BodyPart.h"
#include "combat/Character.h"
#include "combat/CharacterHealth.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"

void KillPlane::OnTriggerEnter(engine::Collider* other) {
    if (!other) return;
    if (auto* character = other->GetComponentInParent<Character>()) {
        auto* health = character->GetComponent<CharacterHealth>();
        BodyPart::HitData blow;
        blow.BodyType = BodyPart::BodyType::Head;
        // The cap ends the loop even if the blows do not lower the health.
        for (int i = 0; health && health->Health() > 0 && i < MAX_BLOWS; ++i) character->OnHit(blow);
        return;
    }
    if (auto* body = other->GetComponentInParent<engine::Rigidbody>()) Destroy(body->GetGameObject());
}
