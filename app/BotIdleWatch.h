#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Json.h"
#include "engine/core/Ref.h"
#include "engine/core/Vector.h"

class BotMachineGun;
class CharacterHealth;
struct BotData;

// Watches every living bot of a running match once per frame for idling: time in which it has
// neither moved a metre from where it stood nor fired a shot. Moving that far or firing starts
// the count again; a bot that falls is forgotten and its next one is watched afresh. Only time
// with the match under way counts (Game, and Died while the player waits to come back). Its cost
// per frame is one look at each bot slot.
class BotIdleWatch {
public:
    struct Idle {
        bool IsCommandos = false;
        int Id = 0;
        double Seconds = 0.0;
        // Game time at which the spell was last seen going on.
        double At = 0.0;
        engine::Vector3 Where{0.0f};
    };
    static constexpr float MOVE_METRES = 1.0f;
    // A bot idle this long has stopped playing.
    static constexpr double LIMIT_SECONDS = 20.0;

    // Call after every frame.
    void Observe();

    // The longest spell seen so far, including any still going on.
    const Idle& Longest() const { return _longest; }
    // Spells that went on past LIMIT_SECONDS.
    int SpellsOverLimit() const { return _overLimit; }
    // {"longestSeconds", "bot", "at", "where", "spellsOver20s"} for a summary line.
    engine::Json Summary() const;

private:
    struct Watch {
        // The bot watched in this slot; 0 when none is.
        uint64_t bot = 0;
        engine::Ref<CharacterHealth> health;
        // Not yet seen alive since it came or since it fell: the next look starts its count.
        bool fresh = true;
        int shots = 0;
        engine::Vector3 anchor{0.0f};
        double since = 0.0;
        bool overLimit = false;
    };

    // One look at a living bot: moved or fired starts its count again, else its spell goes on.
    void Observe(const BotData& data, const BotMachineGun& bot, Watch& watch, double now);

    // Slots by side (commandos first) and by the slot's index in its side's list.
    std::vector<Watch> _slots[2];
    Idle _longest;
    int _overLimit = 0;
};
