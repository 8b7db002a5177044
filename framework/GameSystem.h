#pragma once

#include "engine/core/Behaviour.h"
#include "framework/IGameSystem.h"
#include "framework/Injectable.h"

namespace Veltrum {

class GameConfig;
class GameData;
class PlayerData;

// Base of the game's systems. Every callback body is empty; the framework calls a callback only
// on classes that provide their own (see SystemCallbacks). Register concrete systems with
// RegisterGameSystem so the framework knows their callbacks.
class GameSystem : public engine::Behaviour, public IGameSystem {
public:
    void OnCustomTick() override {}
    void OnFixedUpdate() override {}
    void OnGameEnd() override {}
    void OnGameStart() override {}
    void OnInit() override {}
    void OnLateUpdate() override {}
    void OnStateEnter() override {}
    void OnStateExit() override {}
    void OnUpdate() override {}

    void DeclareInjections(const Injector& injector) override;

protected:
    GameSystem() = default;

    PlayerData* player = nullptr;
    const GameConfig* config = nullptr;
    GameData* game = nullptr;
};

}  // namespace Veltrum
