/*
 * Times how long bots hold a living target in sight without shooting. Each Observe compares a
 * bot's shot count with the one stored at the last look, then starts, extends or ends its wait.
 * Track keeps the single longest wait, while _waits keeps all lengths for SecondsInWaitsOver.
 */
#include "app/BotStallWatch.h"

#include "combat/BotMachineGun.h"
#include "combat/CharacterHealth.h"
#include "engine/core/Time.h"
#include "framework/Bootstrap.h"

void BotStallWatch::Observe() {
    const Veltrum::Bootstrap* bootstrap = Veltrum::Bootstrap::Instance();
    if (!bootstrap || bootstrap->GetCurrentGamestateID() != Veltrum::GameStateID::Game) return;
    const Veltrum::GameData& game = *bootstrap->GetGameData();
    const double now = engine::Time::TimeAsDouble();
    for (const std::vector<BotData>* side : {&game.CommandosBots, &game.EnemiesBots}) {
        for (const BotData& data : *side) {
            const BotMachineGun* bot = data.Bot.Get();
            if (!bot) continue;
            Watch& watch = _bots[bot->InstanceId()];
            const CharacterHealth* health = bot->GetComponent<CharacterHealth>();
            const CharacterHealth* target = bot->Target();
            const bool engaged =
                health && health->Health() > 0 && target && target->Health() > 0 && bot->IsTargetInSight();
            // Compared before the stored count is overwritten below; the other way round no shot
            // would ever show.
            const bool fired = bot->ShotsFired() != watch.shots;
            watch.shots = bot->ShotsFired();
            if (!engaged || fired) {
                watch.waiting = false;
                continue;
            }
            if (!watch.waiting) {
                watch.waiting = true;
                watch.since = now;
                // Opens the entry that back() refers to below. It is overwritten on each look
                // while the wait lasts and keeps its last length afterwards.
                _waits[bot->InstanceId()].push_back(0.0);
            }
            Track(watch, data.IsCommandos, data.Id, now);
            _waits[bot->InstanceId()].back() = now - watch.since;
        }
    }
}

void BotStallWatch::Track(Watch& watch, bool isCommandos, int id, double now) {
    const double seconds = now - watch.since;
    if (seconds > _longest.Seconds) _longest = {isCommandos, id, seconds, now};
}

double BotStallWatch::SecondsInWaitsOver(double seconds) const {
    double total = 0.0;
    for (const auto& [bot, waits] : _waits) {
        for (const double wait : waits) {
            // A wait over the threshold counts in full: waits of 3 and 8 seconds with a threshold
            // of 5 give 8.
            if (wait > seconds) total += wait;
        }
    }
    return total;
}
