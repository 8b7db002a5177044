/*
 * Finds bot deaths and respawns by comparing each side's bot list with a slot remembered per bot
 * Id. Health at zero marks a fall and a new instance in the slot marks a respawn. Both are noticed
 * only when Observe runs, so delays are as fine as its calls. Kill counts come straight from the
 * game data, or 0 without it.
 */
#include "app/MatchObserver.h"

#include "combat/BotMachineGun.h"
#include "combat/CharacterHealth.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "framework/Bootstrap.h"

namespace {

const Veltrum::GameData* Game() {
    const Veltrum::Bootstrap* bootstrap = Veltrum::Bootstrap::Instance();
    return bootstrap ? bootstrap->GetGameData() : nullptr;
}

}  // namespace

MatchObserver::MatchObserver() {
    _respawns.reserve(RESPAWN_LOG_SIZE);
}

void MatchObserver::Observe() {
    const Veltrum::GameData* game = Game();
    if (!game) return;
    const double now = engine::Time::TimeAsDouble();
    const std::vector<BotData>* sides[2] = {&game->CommandosBots, &game->EnemiesBots};
    for (int side = 0; side < 2; ++side) {
        std::vector<Slot>& slots = _slots[side];
        for (const BotData& data : *sides[side]) {
            if (data.Id < 0) continue;
            const auto index = static_cast<size_t>(data.Id);
            if (index >= slots.size()) slots.resize(index + 1);
            Slot& slot = slots[index];
            const BotMachineGun* bot = data.Bot.Get();
            if (!bot) continue;
            if (slot.bot != bot->InstanceId()) {
                // A slot's bot of 0 means none was seen yet, so the first bot is no respawn. A
                // fall at 10.0 and a new bot at 13.0 give a delay of 3.0.
                if (slot.bot != 0) Record({data.IsCommandos, data.Id, now - slot.fellAt});
                slot.bot = bot->InstanceId();
                slot.health = bot->GetComponent<CharacterHealth>();
                slot.fallen = false;
            }
            const CharacterHealth* health = slot.health.Get();
            // The fallen flag makes a dead bot count once, however many frames it stays at zero.
            if (!slot.fallen && health && health->Health() == 0) {
                slot.fallen = true;
                slot.fellAt = now;
                ++_deaths;
            }
        }
    }
}

void MatchObserver::Record(const Respawn& respawn) {
    ++_respawnCount;
    if (_respawns.size() == RESPAWN_LOG_SIZE) _respawns.erase(_respawns.begin());
    _respawns.push_back(respawn);
}

int MatchObserver::CommandosKills() const {
    const Veltrum::GameData* game = Game();
    return game ? game->CommandosKills : 0;
}

int MatchObserver::EnemiesKills() const {
    const Veltrum::GameData* game = Game();
    return game ? game->EnemiesKills : 0;
}
