#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "framework/GameState.h"

namespace Veltrum {

// Describes one game state in the scene: the systems placed below it, and the states it joins.
class GameStateComponent : public engine::Behaviour {
public:
    GameStateID ID() const { return id; }
    bool UseAdditionalStates() const { return useAdditionalStates; }
    const std::vector<GameStateID>& AdditionalStatesInTheBegining() const {
        return additionalStatesInTheBegining;
    }
    const std::vector<GameStateID>& AdditionalStatesInTheEnd() const { return additionalStatesInTheEnd; }
    const std::vector<std::string>& SystemNames() const { return systemNames; }

    // Collects the systems below this object and builds the state from them.
    std::shared_ptr<GameState> CreateState();
    std::shared_ptr<GameState> GetState();

    GameStateID id = GameStateID::Menu;
    bool useAdditionalStates = false;
    std::vector<GameStateID> additionalStatesInTheBegining;
    std::vector<GameStateID> additionalStatesInTheEnd;
    std::vector<std::string> systemNames;

private:
    static void GetSystemsRecursively(const engine::GameObject& object, std::vector<SystemEntry>& systems);

    std::shared_ptr<GameState> state;
};

}  // namespace Veltrum
