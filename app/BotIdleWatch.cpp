#include "app/BotIdleWatch.h"

#include <cmath>
#include <vector>

#include "combat/BotMachineGun.h"
#include "combat/CharacterHealth.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "framework/Bootstrap.h"

namespace {

bool MatchUnderWay(const Veltrum::Bootstrap* bootstrap) {
    if (!bootstrap) return false;
    const Veltrum::GameStateID state = bootstrap->GetCurrentGamestateID();
    return state == Veltrum::GameStateID::Game || state == Veltrum::GameStateID::Died;
}

}  // namespace

void BotIdleWatch::Observe() {
    const Veltrum::Bootstrap* bootstrap = Veltrum::Bootstrap::Instance();
    if (!MatchUnderWay(bootstrap)) {
        // Between matches nobody plays: every bot starts afresh in the next one.
        _bots.clear();
        return;
    }
    const Veltrum::GameData& game = *bootstrap->GetGameData();
    const double now = engine::Time::TimeAsDouble();
    for (auto& [id, watch] : _bots) watch.seen = false;
    for (const std::vector<BotData>* side : {&game.CommandosBots, &game.EnemiesBots}) {
        for (const BotData& data : *side) {
            const BotMachineGun* bot = data.Bot.Get();
            const CharacterHealth* health = bot ? bot->GetComponent<CharacterHealth>() : nullptr;
            if (!health || health->Health() <= 0) continue;
            const engine::Vector3 position = bot->GetTransform()->Position();
            auto [entry, fresh] = _bots.try_emplace(bot->InstanceId());
            Watch& watch = entry->second;
            watch.seen = true;
            if (fresh || bot->ShotsFired() != watch.shots ||
                glm::distance(position, watch.anchor) >= MOVE_METRES) {
                watch = {bot->ShotsFired(), position, now, false, true};
                continue;
            }
            const double seconds = now - watch.since;
            if (seconds > _longest.Seconds)
                _longest = {data.IsCommandos, data.Id, seconds, now, watch.anchor};
            if (seconds > LIMIT_SECONDS && !watch.overLimit) {
                watch.overLimit = true;
                ++_overLimit;
            }
        }
    }
    std::erase_if(_bots, [](const auto& entry) { return !entry.second.seen; });
}

engine::Json BotIdleWatch::Summary() const {
    const auto round = [](double value) { return std::round(value * 10.0) / 10.0; };
    return {{"longestSeconds", round(_longest.Seconds)},
            {"bot", std::string(_longest.IsCommandos ? "commando " : "enemy ") + std::to_string(_longest.Id)},
            {"at", round(_longest.At)},
            {"where", {round(_longest.Where.x), round(_longest.Where.y), round(_longest.Where.z)}},
            {"spellsOver20s", _overLimit}};
}
