#pragma once

#include <memory>
#include <typeindex>
#include <utility>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/RequiredParts.h"
#include "engine/core/TypeName.h"
#include "framework/GameConfig.h"
#include "framework/GameData.h"
#include "framework/GameStateInstaller.h"
#include "framework/GameSystem.h"
#include "framework/Injector.h"
#include "framework/MissingKeyError.h"
#include "framework/PlayerData.h"
#include "framework/Singleton.h"

namespace Veltrum {

// The framework's entry point: runs the start sequence (installers, injection, launch states),
// forwards the frame to the current game state, performs state changes and hands out the game
// data, the player data and the systems.
class Bootstrap : public Singleton<Bootstrap> {
public:
    // The instance, for a component that cannot work without it: noted among the component's
    // required parts, and missing when the loaded scenes hold no bootstrap.
    static Bootstrap* Require(engine::RequiredParts& parts) {
        Bootstrap* bootstrap = Instance();
        parts.Need(bootstrap, "Bootstrap");
        return bootstrap;
    }

    PlayerData* GetPlayerData() const { return _playerData; }
    GameData* GetGameData() const { return _gameData; }

    template <class T>
    T* GetSystem() const;
    void ChangeGameState(GameStateID id);
    // Menu while no state has been entered.
    GameStateID GetCurrentGamestateID() const;
    // Menu while no state has been left.
    GameStateID GetLastGamestateID() const;
    void SaveGame() { SaveEvent.Raise(); }
    // Ends the game's run (GameEndEvent), saves, and loads the scene in place of the loaded ones.
    void GameRestart(int sceneIndex);

    void Start() override;
    void Update() override;
    void LateUpdate() override;
    void FixedUpdate() override;

    std::shared_ptr<const GameConfig> config;

    engine::Event<> GamePreStartEvent;
    engine::Event<> GameStartEvent;
    engine::Event<> GameEndEvent;
    engine::Event<> SaveEvent;
    engine::Event<GameStateID> StateEnterEvent;
    engine::Event<GameStateID> StateExitEvent;

    // Open to the framework's installers and screen manager.
    std::vector<GameStateID> launchStates;
    // Empty handles stand for systems whose objects have been destroyed since.
    std::vector<std::pair<std::type_index, engine::Ref<GameSystem>>> systems;
    std::vector<InjectItem> itemsToInject;
    std::shared_ptr<GameStateMachine> fsm;

private:
    void CollectSystems();
    void ProcessInstallers();
    void PickSharedData();
    void LaunchStates();

    PlayerData* _playerData = nullptr;
    GameData* _gameData = nullptr;
    std::unique_ptr<GameData> _ownGameData;
    std::shared_ptr<GameState> currentState;
    std::shared_ptr<GameState> lastState;
};

template <class T>
T* Bootstrap::GetSystem() const {
    for (const auto& [type, system] : systems) {
        if (type != std::type_index(typeid(T))) continue;
        if (!system)
            throw MissingKeyError("the game system " + engine::DemangledName(typeid(T)) + " was destroyed");
        return static_cast<T*>(system.Get());
    }
    throw MissingKeyError("no game system " + engine::DemangledName(typeid(T)));
}

}  // namespace Veltrum
