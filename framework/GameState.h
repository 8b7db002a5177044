#pragma once

#include <memory>
#include <vector>

#include "framework/GameStateID.h"
#include "framework/SystemCallbacks.h"
#include "framework/SystemEntry.h"

namespace Veltrum {

// A game state: its own systems split by callback, and the states whose systems it runs
// (itself, with joined states before and after).
class GameState {
public:
    // The state's systems split by the callbacks their classes implement. The one-shot arrays
    // (game start, init, game end) empty after their single run; the per-frame arrays fill one
    // deferred step after construction.
    struct Data {
        std::vector<SystemEntry> GameStartingSystems;
        std::vector<SystemEntry> StateEnteringSystems;
        std::vector<SystemEntry> InitingSystems;
        std::vector<SystemEntry> UpdatingSystems;
        std::vector<SystemEntry> LateUpdatingSystems;
        std::vector<SystemEntry> FixedUpdatingSystems;
        std::vector<SystemEntry> TickingSystems;
        std::vector<SystemEntry> StateExitingSystems;
        std::vector<SystemEntry> GameEndingSystems;

        explicit Data(const std::vector<SystemEntry>& systems);
        void FillPerFrame(const std::vector<SystemEntry>& systems);
    };

    // Builds the state and queues the per-frame split on the main thread's deferred work.
    static std::shared_ptr<GameState> Create(GameStateID id, std::vector<SystemEntry> systems);

    GameStateID ID() const { return _id; }
    const std::vector<GameState*>& StatesIncludingSubstates() const { return _statesIncludingSubstates; }
    const std::vector<SystemEntry>& Systems() const { return _systems; }
    const Data& GetData() const { return _data; }

    void JoinStates(const std::vector<GameState*>& statesInTheBegining,
                    const std::vector<GameState*>& statesInTheEnd);
    void GameStart();
    void Init();
    void GameEnd();
    void EnterState(GameStateID id);
    void ExitState(GameStateID id);
    void Update();
    void LateUpdate();
    void FixedUpdate();

    GameState(GameStateID id, std::vector<SystemEntry> systems);

private:
    using Array = std::vector<SystemEntry> Data::*;
    void RunOnce(Array array, void (IGameSystem::*callback)());
    void RunEach(Array array, void (IGameSystem::*callback)()) const;
    static void Run(const std::vector<SystemEntry>& systems, void (IGameSystem::*callback)());

    GameStateID _id;
    std::vector<SystemEntry> _systems;
    std::vector<GameState*> _statesIncludingSubstates;
    Data _data;
};

}  // namespace Veltrum
