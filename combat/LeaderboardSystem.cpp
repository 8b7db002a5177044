/*
 * Keeps the match's kill entries in the shared game data and redraws the leaderboard from them.
 * Initialize subscribes to the kill event and lays the entries out in a fixed order; OnKill finds
 * the shooter's entry by that order, raises it, sums the teams anew and refreshes the view.
 */
#include "combat/LeaderboardSystem.h"

#include "combat/BotMachineGun.h"
#include "combat/Leaderboard.h"
#include "framework/Bootstrap.h"

namespace {

Veltrum::GameData& Game() {
    return *Veltrum::Bootstrap::Instance()->GetGameData();
}

}  // namespace

void LeaderboardSystem::Initialize() {
    Veltrum::GameData& game = Game();
    // Initialize runs for every match, and a second subscription would count each kill twice.
    if (!_subscribed) {
        game.OnKill.AddListener(this, &LeaderboardSystem::OnKill);
        _subscribed = true;
    }
    game.LeaderboardItems.clear();
    // The player must stay first: CreditPlayer raises the front entry and CreditBot counts from 1.
    game.LeaderboardItems.push_back({true, true, _playerIcon, 0});
    for (const BotData& slot : game.CommandosBots) {
        game.LeaderboardItems.push_back({false, true, slot.Bot ? slot.Bot->Icon : nullptr, 0});
    }
    for (const BotData& slot : game.EnemiesBots) {
        game.LeaderboardItems.push_back({false, false, slot.Bot ? slot.Bot->Icon : nullptr, 0});
    }
    if (_leaderboard) _leaderboard->UpdateItems();
}

void LeaderboardSystem::OnKill(engine::Ref<engine::GameObject> shooter) {
    if (!shooter) return;
    const bool credited = shooter->CompareTag("Player") ? CreditPlayer() : CreditBot(*shooter);
    if (!credited) return;
    CalculateTeamKills();
    if (_leaderboard) _leaderboard->UpdateItems();
}

bool LeaderboardSystem::CreditPlayer() {
    Veltrum::GameData& game = Game();
    // A bullet still in flight can land after the way to the menu emptied the entries.
    if (game.LeaderboardItems.empty()) return false;
    const int kills = ++game.LeaderboardItems.front().Kills;
    Veltrum::PlayerData& player = *Veltrum::Bootstrap::Instance()->GetPlayerData();
    // Saves only when the record is beaten, not at every kill.
    if (player.HighestStreak < kills) {
        player.HighestStreak = kills;
        Veltrum::Bootstrap::Instance()->SaveGame();
    }
    return true;
}

bool LeaderboardSystem::CreditBot(const engine::GameObject& shooter) {
    BotMachineGun* bot = shooter.GetComponent<BotMachineGun>();
    if (!bot) return false;
    Veltrum::GameData& game = Game();
    std::vector<BotData>& side = bot->IsCommandos ? game.CommandosBots : game.EnemiesBots;
    const size_t commandos = game.CommandosBots.size();
    // Entries run player, commandos, enemies. With 3 commandos, the enemy with Id 1 is at 1 + 1 +
    // 3 = 5, behind the player at 0, the commandos at 1 to 3 and enemy 0 at 4. A negative Id wraps
    // here but is rejected below before the index is used.
    const size_t index = 1 + static_cast<size_t>(bot->Id) + (bot->IsCommandos ? 0 : commandos);
    // The slot lists and entries are emptied on the way to the menu while shots may still land.
    if (bot->Id < 0 || static_cast<size_t>(bot->Id) >= side.size() || index >= game.LeaderboardItems.size()) {
        return false;
    }
    BotData& slot = side[static_cast<size_t>(bot->Id)];
    slot.Kills += 1;
    game.LeaderboardItems[index].Kills += 1;
    bot->SetKills(slot.Kills);
    return true;
}

void LeaderboardSystem::CalculateTeamKills() {
    Veltrum::GameData& game = Game();
    // Summed from zero each time, so the totals cannot drift from the entries.
    game.CommandosKills = 0;
    game.EnemiesKills = 0;
    for (const auto& entry : game.LeaderboardItems) {
        (entry.IsCommandos ? game.CommandosKills : game.EnemiesKills) += entry.Kills;
    }
}
