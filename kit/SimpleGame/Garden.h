#pragma once

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "kit/SimpleGame/Tree.h"
#include "kit/UpgradableItem.h"

namespace Tessivar::SimpleGame {

// Sets every tree's grow time from the level of the grow-time upgrade.
class Garden : public engine::Behaviour {
public:
    std::vector<engine::Ref<Tree>> _trees;
    engine::Ref<UpgradableItem> _growTimeUpgradableItem;
    // Seconds, by upgrade level.
    std::vector<int> _growTime;

    void Awake() override;
    void ApplyLevel(int level);
};

}  // namespace Tessivar::SimpleGame
