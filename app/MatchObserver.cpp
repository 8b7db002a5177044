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

void MatchObserver::Observe() {
    const Veltrum::GameData* game = Game();
    if (!game) return;
    const double now = engine::Time::TimeAsDouble();
    for (const std::vector<BotData>* side : {&game->CommandosBots, &game->EnemiesBots}) {
        for (const BotData& data : *side) {
            Slot& slot = _slots[{data.IsCommandos, data.Id}];
            const BotMachineGun* bot = data.Bot.Get();
            if (!bot) continue;
            if (slot.bot != 0 && slot.bot != bot->InstanceId()) {
                _respawns.push_back({data.IsCommandos, data.Id, now - slot.fellAt});
                slot.fallen = false;
            }
            slot.bot = bot->InstanceId();
            const CharacterHealth* health = bot->GetComponent<CharacterHealth>();
            if (!slot.fallen && health && health->Health() == 0) {
                slot.fallen = true;
                slot.fellAt = now;
                ++_deaths;
            }
        }
    }
}

int MatchObserver::CommandosKills() const {
    const Veltrum::GameData* game = Game();
    return game ? game->CommandosKills : 0;
}

int MatchObserver::EnemiesKills() const {
    const Veltrum::GameData* game = Game();
    return game ? game->EnemiesKills : 0;
}
