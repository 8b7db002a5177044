#pragma once

#include "engine/core/Behaviour.h"

// Starts a bots-only match as soon as the spawners have filled both teams: the bots start
// playing, the leaderboard is rebuilt and the game enters its Game state. Stands in for the
// map-loading screen in scenes that are played without a menu.
class ArenaMatchStarter : public engine::Behaviour {
public:
    void Start() override;

private:
    engine::Routine BeginMatch();
};
