#include "framework/UIScreen.h"

#include "engine/core/Transform.h"

namespace Veltrum {

void UIScreen::Awake() {
    if (getScreenFromChild) {
        const engine::Transform* transform = GetTransform();
        screen = transform->ChildCount() > 0 ? transform->GetChild(0)->GetGameObject() : nullptr;
    }
    statesMap = std::set<GameStateID>(statesToOpenWith.begin(), statesToOpenWith.end());
}

void UIScreen::Open() {
    for (const auto& element : elementsToHideOnOpen) element->SetActive(false);
    screen->SetActive(true);
}

void UIScreen::Close() {
    for (const auto& element : elementsToShowOnHide) element->SetActive(true);
    screen->SetActive(false);
}

void UIScreen::TryOpenWithState(GameStateID id) {
    if (shouldOpenWithState && statesMap.contains(id)) Open();
}

}  // namespace Veltrum
