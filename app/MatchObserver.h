#pragma once

#include <cstdint>
#include <map>
#include <utility>
#include <vector>

// Watches the bot slots of a running match from outside, once per frame: when a slot's bot
// falls, and when the slot gets its next bot.
class MatchObserver {
public:
    struct Respawn {
        bool IsCommandos = false;
        int Id = 0;
        // Game seconds from the fall of the slot's bot to the appearance of the next one.
        double Delay = 0.0;
    };

    // Call after every frame.
    void Observe();

    int Deaths() const { return _deaths; }
    int Respawns() const { return static_cast<int>(_respawns.size()); }
    const std::vector<Respawn>& RespawnLog() const { return _respawns; }
    int CommandosKills() const;
    int EnemiesKills() const;

private:
    struct Slot {
        uint64_t bot = 0;
        bool fallen = false;
        double fellAt = 0.0;
    };

    std::map<std::pair<bool, int>, Slot> _slots;
    std::vector<Respawn> _respawns;
    int _deaths = 0;
};
