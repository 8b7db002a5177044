/*
 * Measures how long living bots go without moving away or firing. The public Observe walks both
 * sides' bot lists, matches each entry to a Watch slot by its Id, and passes living bots to the
 * private Observe, which restarts or extends the spell. The longest spell and the count of long
 * ones outlast the slots, so they run across matches until Summary reports them.
 */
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
        for (std::vector<Watch>& slots : _slots) slots.clear();
        return;
    }
    const Veltrum::GameData& game = *bootstrap->GetGameData();
    const double now = engine::Time::TimeAsDouble();
    const std::vector<BotData>* sides[2] = {&game.CommandosBots, &game.EnemiesBots};
    for (int side = 0; side < 2; ++side) {
        std::vector<Watch>& slots = _slots[side];
        for (const BotData& data : *sides[side]) {
            // A negative Id would turn into a huge index once cast to size_t.
            if (data.Id < 0) continue;
            const auto index = static_cast<size_t>(data.Id);
            if (index >= slots.size()) slots.resize(index + 1);
            Watch& watch = slots[index];
            const BotMachineGun* bot = data.Bot.Get();
            // A different instance id means the slot has been given a new bot, so the health
            // reference is looked up again and the old count dropped. For the same bot the stored
            // reference is reused.
            if (bot && watch.bot != bot->InstanceId()) {
                watch.bot = bot->InstanceId();
                watch.health = bot->GetComponent<CharacterHealth>();
                watch.fresh = true;
            }
            const CharacterHealth* health = bot ? watch.health.Get() : nullptr;
            if (!health || health->Health() <= 0) {
                // Marking the slot here makes the count start at the first look that finds a
                // living bot, so time spent dead or absent is not idling.
                watch.fresh = true;
                continue;
            }
            Observe(data, *bot, watch, now);
        }
    }
}

void BotIdleWatch::Observe(const BotData& data, const BotMachineGun& bot, Watch& watch, double now) {
    const engine::Vector3 position = bot.GetTransform()->Position();
    // The distance is taken from the anchor, not from the last frame. A bot creeping 0.25 m a look
    // restarts its count on the fourth look, while one swaying within a metre stays idle.
    if (watch.fresh || bot.ShotsFired() != watch.shots ||
        glm::distance(position, watch.anchor) >= MOVE_METRES) {
        watch.fresh = false;
        watch.shots = bot.ShotsFired();
        watch.anchor = position;
        watch.since = now;
        watch.overLimit = false;
        return;
    }
    const double seconds = now - watch.since;
    if (seconds > _longest.Seconds) _longest = {data.IsCommandos, data.Id, seconds, now, watch.anchor};
    // The flag lets a spell add to the count once, on the first look past the limit, however long
    // it then lasts.
    if (seconds > LIMIT_SECONDS && !watch.overLimit) {
        watch.overLimit = true;
        ++_overLimit;
    }
}

engine::Json BotIdleWatch::Summary() const {
    const auto round = [](double value) { return std::round(value * 10.0) / 10.0; };
    return {{"longestSeconds", round(_longest.Seconds)},
            {"bot", std::string(_longest.IsCommandos ? "commando " : "enemy ") + std::to_string(_longest.Id)},
            {"at", round(_longest.At)},
            {"where", {round(_longest.Where.x), round(_longest.Where.y), round(_longest.Where.z)}},
            {"spellsOver20s", _overLimit}};
}
