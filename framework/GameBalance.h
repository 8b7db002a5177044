#pragma once

#include <cstdint>

#include "engine/core/Vector.h"
#include "framework/DataAsset.h"

namespace Veltrum {

// The game's tuning values, set as content: match length, speeds, weapon spreads (random offsets
// in [-value, value]), bot spread ranges and vibration lengths in milliseconds.
class GameBalance : public DataAsset {
public:
    int32_t MatchTime = 0;
    float PlayerMoveSpeed = 0.0f;
    float PlayerRunSpeed = 0.0f;
    float MachineGunIdleSprint = 0.0f;
    float MachineGunRunSprint = 0.0f;
    float HandGunIdleSprint = 0.0f;
    float HandGunRunSprint = 0.0f;
    engine::Vector2 CommandosMachineGunSprint{0.0f};
    engine::Vector2 EnemyMachineGunSprintForPlayer{0.0f};
    engine::Vector2 EnemyMachineGunSprintForCommandos{0.0f};
    int32_t AutomaticGunVibro = 0;
    int32_t HandgunVibro = 0;
    int32_t UiClickVibro = 0;
    int32_t MapLoadingVibro = 0;
};

}  // namespace Veltrum
