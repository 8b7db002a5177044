#pragma once

#include <cstdint>
#include <string>

#include "engine/core/Ref.h"

class BotMachineGun;

// One bot slot of a side, copied by value. `Bot` is the slot's current bot and reads as empty
// once that bot's object has been removed.
struct BotData {
    int32_t Id = 0;
    std::string Name;
    int32_t Kills = 0;
    int32_t TemplateId = 0;
    bool IsCommandos = false;
    engine::Ref<BotMachineGun> Bot;
};
