/*
 * Switches a content object on and off, together with lists of other elements that change the
 * opposite way. Awake settles the content object and the state set that the later calls depend on.
 */
#include "framework/UIScreen.h"

#include "engine/core/RequiredParts.h"
#include "engine/core/Transform.h"

namespace Veltrum {

void UIScreen::Awake() {
    if (getScreenFromChild) {
        const engine::Transform* transform = GetTransform();
        screen = transform->ChildCount() > 0 ? transform->GetChild(0)->GetGameObject() : nullptr;
    }
    // Copied once, so later changes to statesToOpenWith have no effect.
    statesMap = std::set<GameStateID>(statesToOpenWith.begin(), statesToOpenWith.end());
}

void UIScreen::Start() {
    engine::RequiredParts parts(*this);
    parts.Need(screen, getScreenFromChild ? "screen (its first child)" : "screen");
    parts.AllFound();
}

void UIScreen::Open() {
    for (const auto& element : elementsToHideOnOpen) {
        if (element) element->SetActive(false);
    }
    // Comes after the loop, so content that is also listed in elementsToHideOnOpen still ends up
    // visible.
    if (screen) screen->SetActive(true);
}

void UIScreen::Close() {
    for (const auto& element : elementsToShowOnHide) {
        if (element) element->SetActive(true);
    }
    if (screen) screen->SetActive(false);
}

void UIScreen::TryOpenWithState(GameStateID id) {
    if (shouldOpenWithState && statesMap.contains(id)) Open();
}

}  // namespace Veltrum
