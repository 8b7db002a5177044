#pragma once

#include "engine/core/Behaviour.h"

namespace engine {

class GameObject;

// Group settings for an element and everything below it: opacities multiply, and a group that
// is not interactable or does not block raycasts turns that off for the whole subtree (unless a
// group below ignores its parents).
class CanvasGroup : public Behaviour {
public:
    struct Effect {
        float Alpha = 1.0f;
        bool Interactable = true;
        bool BlocksRaycasts = true;
    };

    float Alpha = 1.0f;
    bool Interactable = true;
    bool BlocksRaycasts = true;
    bool IgnoreParentGroups = false;

    // This group applied below `parent` (the combined effect of the groups above).
    Effect Apply(const Effect& parent) const;
    // The combined effect of the enabled groups on the object and its ancestors.
    static Effect EffectOn(const GameObject& object);
};

}  // namespace engine
