#pragma once

namespace Halvex::Scripts::Components {

// Stored level of an item bought level by level.
struct UpgradableItemData {
    int Id = 0;
    int UpgradeLevel = 0;
};

}  // namespace Halvex::Scripts::Components
