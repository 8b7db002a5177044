#pragma once

namespace Halvex::Scripts::Components {

// Stored progress of an item opened by watching rewarded adverts.
struct UnlockableItemData {
    int Id = 0;
    int RewardsCount = 0;
    bool IsUnlocked = false;
};

}  // namespace Halvex::Scripts::Components
