/*
 * Fills two static lists from the screens found at start: one of all screens, used to open and
 * close by state, and one keyed by exact type, used for lookups. State events from the bootstrap
 * then drive both directions: an exit closes everything, an enter lets each screen decide by its
 * own states. As the lists are shared by the whole class, Start empties them before anything can
 * return early.
 */
#include "framework/UIManager.h"

#include "engine/core/Engine.h"
#include "framework/Bootstrap.h"

namespace Veltrum {

void UIManager::Start() {
    uiScreens.clear();
    uiScreensByType.clear();
    engine::RequiredParts parts(*this);
    Bootstrap* bootstrap = Bootstrap::Require(parts);
    if (!parts.AllFound()) return;
    for (UIScreen* screen : engine::Engine::Current().FindObjectsOfType<UIScreen>())
        uiScreens.emplace_back(screen);
    std::vector<std::pair<std::type_index, engine::Ref<UIScreen>>> typed;
    for (const auto& screen : uiScreens) {
        const UIScreen& object = *screen;
        const std::type_index type(typeid(object));
        // Plain UIScreen objects may occur many times, so they get no type entry; they still
        // follow the states through uiScreens.
        if (type == std::type_index(typeid(UIScreen))) continue;
        for (const auto& [known, existing] : typed) {
            if (known == type) throw DuplicateKeyError("two screens of the type " + screen->Type().Name());
        }
        typed.emplace_back(type, screen);
    }
    // Assigned only after the duplicate check has passed for the whole list, so a throw above
    // leaves the type lookup empty.
    uiScreensByType = typed;
    for (const auto& [type, screen] : uiScreensByType) {
        bootstrap->itemsToInject.push_back({screen.Get(), false});
        screen->Subscribe();
    }
    bootstrap->StateEnterEvent.AddListener(&TryOpenScreenWithState);
    bootstrap->StateExitEvent.AddListener([](GameStateID) { CloseAllScreens(); });
    CloseAllScreens();
}

// By index with the bound read each time: a screen's handler may change the list, and a copy of
// it per state change would cost a heap block.
void UIManager::CloseAllScreens() {
    for (size_t i = 0; i < uiScreens.size(); ++i) {
        if (UIScreen* screen = uiScreens[i].Get()) screen->Close();
    }
}

void UIManager::TryOpenScreenWithState(GameStateID id) {
    for (size_t i = 0; i < uiScreens.size(); ++i) {
        if (UIScreen* screen = uiScreens[i].Get()) screen->TryOpenWithState(id);
    }
}

// Matches the exact class only: asking for a base of a screen's class finds nothing. A destroyed
// screen also gives null.
UIScreen* UIManager::Registered(std::type_index type) {
    for (const auto& [known, screen] : uiScreensByType) {
        if (known == type) return screen.Get();
    }
    return nullptr;
}

void UIManager::OpenScreen(std::type_index type) {
    if (UIScreen* screen = Registered(type)) screen->Open();
}

void UIManager::CloseScreen(std::type_index type) {
    if (UIScreen* screen = Registered(type)) screen->Close();
}

}  // namespace Veltrum
