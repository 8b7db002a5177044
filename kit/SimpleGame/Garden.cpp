/*
 * Copies one entry of the grow-time table into the trees, first in Awake for the level the upgrade
 * item reports, then again at each upgrade.
 */
#include "kit/SimpleGame/Garden.h"

#include <algorithm>

namespace Tessivar::SimpleGame {

void Garden::Awake() {
    UpgradableItem* item = _growTimeUpgradableItem.Get();
    if (!item) return;
    item->OnUpgradeItem.AddListener(this, &Garden::ApplyLevel);
    ApplyLevel(item->UpgradeLevel());
}

// A level past the table keeps its last entry.
void Garden::ApplyLevel(int level) {
    if (_growTime.empty()) return;
    // With three entries, level 5 reads index 2 and level -1 reads index 0.
    const int index = std::clamp(level, 0, static_cast<int>(_growTime.size()) - 1);
    for (const engine::Ref<Tree>& ref : _trees) {
        if (Tree* tree = ref.Get()) tree->GrowTime = static_cast<float>(_growTime[index]);
    }
}

}  // namespace Tessivar::SimpleGame
