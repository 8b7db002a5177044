/*
 * Combines opacity, interactability and raycast blocking of nested groups, either one step at a
 * time going down with Apply or for a single object by walking up with EffectOn.
 */
#include "engine/ui/CanvasGroup.h"

#include <algorithm>

#include "engine/core/GameObject.h"

namespace engine {

CanvasGroup::Effect CanvasGroup::Apply(const Effect& parent) const {
    const Effect above = IgnoreParentGroups ? Effect{} : parent;
    return {above.Alpha * std::clamp(Alpha, 0.0f, 1.0f), above.Interactable && Interactable,
            above.BlocksRaycasts && BlocksRaycasts};
}

CanvasGroup::Effect CanvasGroup::EffectOn(const GameObject& object) {
    // Walking upwards, each group applies on top of what lies above it, so combine in reverse.
    Effect effect;
    for (const Transform* node = object.GetTransform(); node; node = node->Parent()) {
        for (const CanvasGroup* group : node->GetGameObject()->GetComponents<CanvasGroup>()) {
            // Apply has no such check; it combines whatever group it is called on.
            if (!group->Enabled()) continue;
            effect.Alpha *= std::clamp(group->Alpha, 0.0f, 1.0f);
            effect.Interactable = effect.Interactable && group->Interactable;
            effect.BlocksRaycasts = effect.BlocksRaycasts && group->BlocksRaycasts;
            // Stops before the ancestors are counted: 0.5 here below another 0.5 gives 0.5, not
            // 0.25.
            if (group->IgnoreParentGroups) return effect;
        }
    }
    return effect;
}

}  // namespace engine
