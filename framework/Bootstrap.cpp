/*
 * Runs the start sequence and the changes between game states. Start fills the injection list and
 * collects the systems before the installers run, picks the shared data from that list, and only
 * then raises the start events and enters the launch states. After that the engine's frame calls
 * go to the current state, or nowhere while there is none.
 */
#include "framework/Bootstrap.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/scene/SceneManager.h"
#include "framework/Installer.h"

namespace Veltrum {

void Bootstrap::Start() {
    // Configuration records are shared content: offered read-only.
    if (config) itemsToInject.push_back({const_cast<GameConfig*>(config.get()), true});
    _ownGameData = std::make_unique<GameData>();
    itemsToInject.push_back({_ownGameData.get(), false});
    CollectSystems();
    ProcessInstallers();
    PickSharedData();
    GamePreStartEvent.Raise();
    GameStartEvent.Raise();
    LaunchStates();
}

void Bootstrap::CollectSystems() {
    for (GameSystem* system : engine::Engine::Current().FindObjectsOfType<GameSystem>()) {
        // The dynamic type is the key, and GetSystem compares it exactly, so asking for a base
        // class does not find a derived system.
        const std::type_index type(typeid(*system));
        for (const auto& [known, existing] : systems) {
            if (known == type)
                throw DuplicateKeyError("two game systems of the type " + system->Type().Name());
        }
        systems.emplace_back(type, system);
    }
}

void Bootstrap::ProcessInstallers() {
    std::vector<Installer*> installers = engine::Engine::Current().FindObjectsOfType<Installer>();
    // Lower orders run first and equal ones keep the order they were found in: 10, 0, 10 runs the
    // 0, then both 10s.
    std::stable_sort(installers.begin(), installers.end(),
                     [](const Installer* a, const Installer* b) { return a->Order() < b->Order(); });
    for (Installer* installer : installers) installer->Process();
}

void Bootstrap::PickSharedData() {
    _gameData = FirstOfExactType<GameData>(itemsToInject);
    _playerData = FirstOfExactType<PlayerData>(itemsToInject);
    if (!_playerData)
        throw MissingKeyError("no PlayerData to start with: the scene needs a player-data installer");
}

void Bootstrap::LaunchStates() {
    // Each state is really entered, so with several ids the last one stays current and the one
    // before it becomes the last state.
    for (GameStateID id : launchStates) ChangeGameState(id);
}

void Bootstrap::ChangeGameState(GameStateID id) {
    if (!fsm) throw MissingKeyError("no state machine: the scene needs a game-state installer");
    if (currentState) {
        StateExitEvent.Raise(currentState->ID());
        lastState = currentState;
    }
    fsm->ChangeState(id);
    // currentState is updated only after this event, so listeners should use the id they are
    // passed; GetCurrentGamestateID does not return the new one yet.
    StateEnterEvent.Raise(id);
    currentState = fsm->CurrentState();
}

void Bootstrap::GameRestart(int sceneIndex) {
    GameEndEvent.Raise();
    SaveEvent.Raise();
    engine::SceneManager::Current().LoadScene(sceneIndex);
}

GameStateID Bootstrap::GetCurrentGamestateID() const {
    return currentState ? currentState->ID() : GameStateID::Menu;
}

GameStateID Bootstrap::GetLastGamestateID() const {
    return lastState ? lastState->ID() : GameStateID::Menu;
}

void Bootstrap::Update() {
    if (currentState) currentState->Update();
}

void Bootstrap::LateUpdate() {
    if (currentState) currentState->LateUpdate();
}

void Bootstrap::FixedUpdate() {
    if (currentState) currentState->FixedUpdate();
}

}  // namespace Veltrum
