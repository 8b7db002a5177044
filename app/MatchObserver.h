#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/core/Ref.h"

class CharacterHealth;

// Watches the bot slots of a running match from outside, once per frame: when a slot's bot
// falls, and when the slot gets its next bot. Its cost per frame is one look at each slot; it
// keeps the latest respawns only, so a match of any length fits in the same memory.
class MatchObserver {
public:
    struct Respawn {
        bool IsCommandos = false;
        int Id = 0;
        // Game seconds from the fall of the slot's bot to the appearance of the next one.
        double Delay = 0.0;
    };
    static constexpr size_t RESPAWN_LOG_SIZE = 256;

    MatchObserver();

    // Call after every frame.
    void Observe();

    int Deaths() const { return _deaths; }
    int Respawns() const { return _respawnCount; }
    // The latest respawns, oldest first, at most RESPAWN_LOG_SIZE of them.
    const std::vector<Respawn>& RespawnLog() const { return _respawns; }
    int CommandosKills() const;
    int EnemiesKills() const;

private:
    struct Slot {
        uint64_t bot = 0;
        engine::Ref<CharacterHealth> health;
        bool fallen = false;
        double fellAt = 0.0;
    };

    void Record(const Respawn& respawn);

    // Slots by side (commandos first) and by the slot's index in its side's list.
    std::vector<Slot> _slots[2];
    std::vector<Respawn> _respawns;
    int _respawnCount = 0;
    int _deaths = 0;
};
