#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "framework/BotData.h"
#include "framework/Injectable.h"

namespace engine {
class Sprite;
}

namespace Veltrum {

class GameBalance;

// The data of the running match and of the framework's lifetime. Created once by the bootstrap,
// reset between matches, never stored.
class GameData : public Injectable {
public:
    struct LeaderboardItemData {
        bool IsPlayer = false;
        bool IsCommandos = false;
        std::shared_ptr<const engine::Sprite> Icon;
        int32_t Kills = 0;
    };

    std::vector<LeaderboardItemData> LeaderboardItems;
    std::vector<BotData> CommandosBots;
    std::vector<BotData> EnemiesBots;
    engine::Ref<engine::Transform> Player;
    std::shared_ptr<const engine::Sprite> WeaponIcon;
    int32_t WeaponAmmo = 0;
    int32_t WeaponTotalAmmo = 0;
    int32_t CommandosKills = 0;
    int32_t EnemiesKills = 0;
    int32_t RespawnsCount = 0;
    int32_t ShootsCount = 0;
    int32_t GrenadesCount = 0;
    int32_t HitsCount = 0;
    bool IsPaused = false;
    int32_t CurrentSceneId = 0;
    // The player's new health.
    engine::Event<int> OnDamage;
    // The killer's object; empty when nobody is credited.
    engine::Event<engine::Ref<engine::GameObject>> OnKill;
    engine::Event<> OnChangeWeapon;
    std::shared_ptr<const GameBalance> BalanceConfig;

    // Prepares the next match: the menu scene, empty teams and leaderboard, no player, counters
    // at 0. Weapon display values, the pause flag, the balance and the events stay.
    void Reset();
};

}  // namespace Veltrum
