/*
 * Turns a branch of the scene into a game state and keeps the result. Systems are gathered depth
 * first, parents before children, and that order becomes the order of their callbacks.
 */
#include "framework/GameStateComponent.h"

#include "engine/core/ComponentType.h"
#include "engine/core/GameObject.h"

namespace Veltrum {

void GameStateComponent::GetSystemsRecursively(const engine::GameObject& object,
                                               std::vector<SystemEntry>& systems) {
    // An inactive object cuts off its whole branch, including children that are active themselves.
    if (!object.ActiveSelf()) return;
    for (const auto& component : object.Components()) {
        if (auto* system = dynamic_cast<IGameSystem*>(component.get())) {
            systems.push_back(SystemEntry::Of(system));
            // One system per object: the first matching component is taken.
            break;
        }
    }
    for (const engine::Transform* child : object.GetTransform()->Children()) {
        GetSystemsRecursively(*child->GetGameObject(), systems);
    }
}

std::shared_ptr<GameState> GameStateComponent::CreateState() {
    std::vector<SystemEntry> systems;
    GetSystemsRecursively(*GetGameObject(), systems);
    systemNames.clear();
    for (const SystemEntry& entry : systems) {
        systemNames.push_back(entry.isComponent ? entry.owner->Type().Name() : "system");
    }
    state = GameState::Create(id, std::move(systems));
    return state;
}

std::shared_ptr<GameState> GameStateComponent::GetState() {
    // Builds on first request; calling CreateState directly replaces the kept state with a new
    // one.
    return state ? state : CreateState();
}

}  // namespace Veltrum
