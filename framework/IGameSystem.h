#pragma once

namespace Veltrum {

class Injector;

// The nine callbacks the framework gives a game system.
class IGameSystem {
public:
    virtual ~IGameSystem() = default;
    virtual void OnGameStart() = 0;
    virtual void OnStateEnter() = 0;
    virtual void OnInit() = 0;
    virtual void OnUpdate() = 0;
    virtual void OnLateUpdate() = 0;
    virtual void OnFixedUpdate() = 0;
    virtual void OnCustomTick() = 0;
    virtual void OnStateExit() = 0;
    virtual void OnGameEnd() = 0;
    // Names the fields the start sequence may fill (player data, game data, configuration, screen).
    virtual void DeclareInjections(const Injector& injector) = 0;
};

}  // namespace Veltrum
