/*
 * Returns the match data to its starting values in place, so pointers that systems hold to it stay
 * usable.
 */
#include "framework/GameData.h"

#include "framework/GameBalance.h"

namespace Veltrum {

void GameData::Reset() {
    CurrentSceneId = 1;
    LeaderboardItems.clear();
    CommandosBots.clear();
    EnemiesBots.clear();
    Player = nullptr;
    CommandosKills = 0;
    EnemiesKills = 0;
    RespawnsCount = 0;
    ShootsCount = 0;
    GrenadesCount = 0;
    HitsCount = 0;
}

}  // namespace Veltrum
