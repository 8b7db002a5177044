#pragma once

#include <cstdint>
#include <vector>

#include "framework/UnlockableItemData.h"
#include "framework/UpgradableItemData.h"

namespace Tessivar {

// The kit's own saved record: upgrade levels and the sound and vibration switches. Its counts and
// unlock entries are carried in the saved form only; those live in the framework's player data.
struct PlayerData {
    bool Sounds = true;
    bool Vibration = true;
    std::vector<int32_t> ResourcesCounts;
    std::vector<Halvex::Scripts::Components::UnlockableItemData> UnlockableItemsData;
    std::vector<Halvex::Scripts::Components::UpgradableItemData> UpgradableItemsData;
};

}  // namespace Tessivar
