#include "framework/GameState.h"

#include "engine/core/Engine.h"

namespace Veltrum {

namespace {
std::vector<SystemEntry> Overriding(const std::vector<SystemEntry>& systems, SystemCallback callback) {
    std::vector<SystemEntry> selected;
    for (const SystemEntry& entry : systems) {
        if (SystemCallbacks::Overrides(*entry.system, callback)) selected.push_back(entry);
    }
    return selected;
}
}  // namespace

GameState::Data::Data(const std::vector<SystemEntry>& systems)
    : GameStartingSystems(Overriding(systems, SystemCallback::OnGameStart)),
      StateEnteringSystems(Overriding(systems, SystemCallback::OnStateEnter)),
      InitingSystems(Overriding(systems, SystemCallback::OnInit)),
      StateExitingSystems(Overriding(systems, SystemCallback::OnStateExit)),
      GameEndingSystems(Overriding(systems, SystemCallback::OnGameEnd)) {}

void GameState::Data::FillPerFrame(const std::vector<SystemEntry>& systems) {
    UpdatingSystems = Overriding(systems, SystemCallback::OnUpdate);
    LateUpdatingSystems = Overriding(systems, SystemCallback::OnLateUpdate);
    FixedUpdatingSystems = Overriding(systems, SystemCallback::OnFixedUpdate);
    TickingSystems = Overriding(systems, SystemCallback::OnCustomTick);
}

GameState::GameState(GameStateID id, std::vector<SystemEntry> systems)
    : _id(id), _systems(std::move(systems)), _statesIncludingSubstates{this}, _data(_systems) {}

std::shared_ptr<GameState> GameState::Create(GameStateID id, std::vector<SystemEntry> systems) {
    auto state = std::make_shared<GameState>(id, std::move(systems));
    engine::Engine::Current().Post([weak = std::weak_ptr<GameState>(state)] {
        if (const auto state = weak.lock()) state->_data.FillPerFrame(state->_systems);
    });
    return state;
}

void GameState::JoinStates(const std::vector<GameState*>& statesInTheBegining,
                           const std::vector<GameState*>& statesInTheEnd) {
    std::vector<GameState*> joined = statesInTheBegining;
    joined.insert(joined.end(), _statesIncludingSubstates.begin(), _statesIncludingSubstates.end());
    joined.insert(joined.end(), statesInTheEnd.begin(), statesInTheEnd.end());
    _statesIncludingSubstates = std::move(joined);
}

void GameState::RunOnce(Array array, void (IGameSystem::*callback)()) {
    for (GameState* state : std::vector<GameState*>(_statesIncludingSubstates)) {
        // A callback may change state; the systems called are those listed when the run began.
        const std::vector<SystemEntry> systems = state->_data.*array;
        for (const SystemEntry& entry : systems) {
            if (entry.Alive()) (entry.system->*callback)();
        }
        (state->_data.*array).clear();
    }
}

void GameState::RunEach(Array array, void (IGameSystem::*callback)()) const {
    for (const GameState* state : _statesIncludingSubstates) {
        const std::vector<SystemEntry>& systems = state->_data.*array;
        for (size_t i = 0; i < systems.size(); ++i) {
            if (systems[i].Alive()) (systems[i].system->*callback)();
        }
    }
}

void GameState::GameStart() {
    RunOnce(&Data::GameStartingSystems, &IGameSystem::OnGameStart);
}

void GameState::Init() {
    RunOnce(&Data::InitingSystems, &IGameSystem::OnInit);
}

void GameState::GameEnd() {
    RunOnce(&Data::GameEndingSystems, &IGameSystem::OnGameEnd);
}

void GameState::EnterState(GameStateID id) {
    if (id != _id) return;
    Init();
    for (const SystemEntry& entry : std::vector<SystemEntry>(_data.StateEnteringSystems)) {
        if (entry.Alive()) entry.system->OnStateEnter();
    }
}

void GameState::ExitState(GameStateID id) {
    if (id != _id) return;
    for (const SystemEntry& entry : std::vector<SystemEntry>(_data.StateExitingSystems)) {
        if (entry.Alive()) entry.system->OnStateExit();
    }
}

void GameState::Update() {
    RunEach(&Data::UpdatingSystems, &IGameSystem::OnUpdate);
}

void GameState::LateUpdate() {
    RunEach(&Data::LateUpdatingSystems, &IGameSystem::OnLateUpdate);
}

void GameState::FixedUpdate() {
    RunEach(&Data::FixedUpdatingSystems, &IGameSystem::OnFixedUpdate);
}

}  // namespace Veltrum
