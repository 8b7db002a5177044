#pragma once

#include <memory>

#include "combat/CombatRegistration.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "framework/GameSystem.h"

namespace engine {
class Sprite;
}
class Leaderboard;

// Credits every kill to whoever made it (the player or one bot slot), keeps the team scores and
// the player's best match, and refreshes the leaderboard.
class LeaderboardSystem : public Veltrum::GameSystem {
public:
    // Rebuilds the entries for a new match: the player, then the friendly and the opposing slots.
    void Initialize();
    // A kill by `shooter`; an empty shooter, or one that is neither the player nor a bot, earns
    // nobody anything.
    void OnKill(engine::Ref<engine::GameObject> shooter);
    void CalculateTeamKills();

private:
    friend class CombatRegistration;

    bool CreditPlayer();
    bool CreditBot(const engine::GameObject& shooter);

    engine::Ref<Leaderboard> _leaderboard;
    std::shared_ptr<const engine::Sprite> _playerIcon;
    bool _subscribed = false;
};
