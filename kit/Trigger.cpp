/*
 * Funnels the collision and trigger callbacks into Enter and Exit, which drop null objects and
 * those with an unaccepted tag before invoking their event. Nothing is remembered between the two,
 * so each contact is judged by the settings and tags of that moment.
 */
#include "kit/Trigger.h"

#include <algorithm>

#include "engine/core/Contact.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"

namespace Tessivar {

void Trigger::OnCollisionEnter(const engine::Collision& collision) {
    Enter(collision.GameObject);
}

void Trigger::OnCollisionExit(const engine::Collision& collision) {
    Exit(collision.GameObject);
}

void Trigger::OnTriggerEnter(engine::Collider* other) {
    if (other) Enter(other->GetGameObject());
}

void Trigger::OnTriggerExit(engine::Collider* other) {
    if (other) Exit(other->GetGameObject());
}

bool Trigger::Accepts(const engine::GameObject& object) const {
    if (!_useTagsLimit || _allowedTags.empty()) return true;
    // An empty list was accepted above, but a list holding only empty entries matches nothing and
    // so rejects every object.
    return std::any_of(_allowedTags.begin(), _allowedTags.end(),
                       [&object](const std::string& tag) { return !tag.empty() && object.CompareTag(tag); });
}

void Trigger::Enter(engine::GameObject* object) {
    if (object && Accepts(*object)) OnEnterTrigger.Invoke(object);
}

void Trigger::Exit(engine::GameObject* object) {
    if (object && Accepts(*object)) OnExitTrigger.Invoke(object);
}

}  // namespace Tessivar
