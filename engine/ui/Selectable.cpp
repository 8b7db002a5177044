/*
 * Combines a control's own flag and active state with the effect of canvas groups.
 */
#include "engine/ui/Selectable.h"

#include "engine/core/GameObject.h"
#include "engine/ui/CanvasGroup.h"

namespace engine {

bool Selectable::IsInteractable() const {
    return Interactable && IsActiveAndEnabled() && CanvasGroup::EffectOn(*GetGameObject()).Interactable;
}

}  // namespace engine
