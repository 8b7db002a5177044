#pragma once

#include <memory>
#include <vector>

#include "framework/FSMProcessor.h"
#include "framework/GameState.h"
#include "framework/Installer.h"

namespace Veltrum {

class GameStateComponent;

using GameStateMachine = FSMProcessor<GameStateID, std::shared_ptr<GameState>>;

// Builds the game states from the scene's state components, the state machine, the joined states
// and the launch list, and hands them to the bootstrap.
class GameStateInstaller : public Installer {
public:
    int Order() const override { return 1; }
    void Process() override;

    bool useArray = false;
    GameStateID firstGameState = GameStateID::Menu;
    std::vector<GameStateID> gameStatesOrder;

private:
    void InitializeFSM(const std::vector<GameStateComponent*>& components,
                       const std::vector<std::pair<GameStateID, std::shared_ptr<GameState>>>& states);
    void HandleSharedStates(const std::vector<GameStateComponent*>& components);

    std::shared_ptr<GameStateMachine> fsm;
};

}  // namespace Veltrum
