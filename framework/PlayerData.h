#pragma once

#include <cstdint>
#include <vector>

#include "framework/Injectable.h"
#include "framework/UnlockableItemData.h"
#include "framework/UpgradableItemData.h"

namespace Veltrum {

// The data that outlives the application, stored as compact JSON with these member names in this
// order.
class PlayerData : public Injectable {
public:
    std::vector<int32_t> ResourcesCounts;
    std::vector<Halvex::Scripts::Components::UnlockableItemData> UnlockableItemsData;
    std::vector<Halvex::Scripts::Components::UpgradableItemData> UpgradableItemsData;
    int32_t HighestStreak = 0;
    int32_t MatchId = 1;
    float Volume = 1.0f;
    bool Vibration = true;
    float Sensitivity = 0.05f;
    // The share of the screen's width and height the world is drawn at (slow devices draw fewer
    // pixels); from LOWEST_RENDER_SCALE to 1.
    float RenderScale = 1.0f;

    static constexpr float LOWEST_RENDER_SCALE = 0.5f;
};

}  // namespace Veltrum
