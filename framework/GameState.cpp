/*
 * Sorts a state's systems into one list per callback and runs those lists on request. The start,
 * init, end and per-frame runs walk the joined states in order, while entering and leaving reach
 * the state's own systems alone. One-shot lists are emptied as they run; the others are kept and
 * walked again each time. The per-frame lists are filled by a posted step, so until it has run the
 * update methods find nothing to call.
 */
#include "framework/GameState.h"

#include "engine/core/Engine.h"

namespace Veltrum {

namespace {
// Copies matching entries in input order. A system that overrides OnInit and OnUpdate lands in
// both lists; one that overrides neither lands in neither.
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

// Members are initialised in declaration order, so _systems has taken over the argument before
// _data is built from it. Moving _data above _systems in the class would break this.
GameState::GameState(GameStateID id, std::vector<SystemEntry> systems)
    : _id(id), _systems(std::move(systems)), _statesIncludingSubstates{this}, _data(_systems) {}

std::shared_ptr<GameState> GameState::Create(GameStateID id, std::vector<SystemEntry> systems) {
    auto state = std::make_shared<GameState>(id, std::move(systems));
    // The weak pointer keeps the posted step from prolonging the state's life; if the state is
    // gone by then, nothing is filled.
    engine::Engine::Current().Post([weak = std::weak_ptr<GameState>(state)] {
        if (const auto state = weak.lock()) state->_data.FillPerFrame(state->_systems);
    });
    return state;
}

void GameState::JoinStates(const std::vector<GameState*>& statesInTheBegining,
                           const std::vector<GameState*>& statesInTheEnd) {
    // Wraps the present list: joining {A} before and {B} after a fresh state gives A, this, B. A
    // second call would wrap that result again, not replace it.
    std::vector<GameState*> joined = statesInTheBegining;
    joined.insert(joined.end(), _statesIncludingSubstates.begin(), _statesIncludingSubstates.end());
    joined.insert(joined.end(), statesInTheEnd.begin(), statesInTheEnd.end());
    _statesIncludingSubstates = std::move(joined);
}

void GameState::RunOnce(Array array, void (IGameSystem::*callback)()) {
    // By index: the list of states is fixed once joined, and copying it each run would cost a
    // heap block per state change.
    for (size_t i = 0; i < _statesIncludingSubstates.size(); ++i) {
        GameState* state = _statesIncludingSubstates[i];
        // A callback may change state; the systems called are those listed when the run began,
        // and none are listed afterwards.
        std::vector<SystemEntry> systems;
        // The swap empties a joined state's list too, so when that state later makes the same run
        // itself, its systems are not called a second time.
        systems.swap(state->_data.*array);
        for (const SystemEntry& entry : systems) {
            // Checked right before the call, because an earlier callback in this same run may have
            // destroyed the system.
            if (entry.Alive()) (entry.system->*callback)();
        }
    }
}

// The entering and exiting lists are fixed at construction; by index, with the bound read each
// time, nothing is copied.
void GameState::Run(const std::vector<SystemEntry>& systems, void (IGameSystem::*callback)()) {
    for (size_t i = 0; i < systems.size(); ++i) {
        if (systems[i].Alive()) (systems[i].system->*callback)();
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
    // Every state listens to the same machine event, so each one has to ignore the ids of the
    // others.
    if (id != _id) return;
    // Init comes first so that OnInit precedes OnStateEnter. It also covers the joined states, and
    // on later entries it finds their lists empty and does nothing.
    Init();
    Run(_data.StateEnteringSystems, &IGameSystem::OnStateEnter);
}

void GameState::ExitState(GameStateID id) {
    if (id != _id) return;
    Run(_data.StateExitingSystems, &IGameSystem::OnStateExit);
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
