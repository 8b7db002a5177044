#pragma once

#include <memory>

#include "engine/core/Behaviour.h"

namespace engine {
class Registry;
}
namespace Veltrum {
class GameBalance;
}

// Starts a bots-only match as soon as the spawners have filled both teams: the balance record
// is handed to the game data, the bots start playing, the leaderboard is rebuilt and the game
// enters its Game state. Stands in for the menu and the map-loading screen in scenes that are
// played on their own.
class ArenaMatchStarter : public engine::Behaviour {
public:
    void Start() override;

private:
    friend void RegisterMatchComponents(engine::Registry& registry);

    engine::Routine BeginMatch();

    std::shared_ptr<const Veltrum::GameBalance> _balance;
};
