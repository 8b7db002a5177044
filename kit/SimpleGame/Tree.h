#pragma once

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "kit/ProgressBar.h"
#include "kit/SimpleGame/Fruit.h"
#include "kit/SimpleGame/MaterialChanger.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

namespace Tessivar {
class UnlockableItem;
}

namespace Tessivar::SimpleGame {

// A fruit tree, opened by its UnlockableItem. Once open it grows a full set of fruit over
// GrowTime, drops them all, and grows again when every one has been picked.
class Tree : public engine::Behaviour {
public:
    std::vector<engine::Ref<MaterialChanger>> _materialChangers;
    // One fruit per place; their number is the tree's capacity.
    std::vector<engine::Ref<engine::Transform>> _fruitSpawnPoints;
    engine::Ref<ProgressBar> _progressBar;
    engine::Ref<engine::GameObject> _fruitTemplate;
    // Seconds to grow a full set; set by the garden.
    float GrowTime = 8.0f;

    void Start() override;

    bool IsUnlocked() const { return _isUnlocked; }
    int FruitCount() const { return static_cast<int>(_spawnedFruit.size()); }

private:
    void Unlock();
    void ShowLook();
    void SpawnFruit();
    void DropFruit();
    void OnPickup(Fruit* fruit);
    bool AllPicked();
    engine::Routine Grow();
    engine::Routine Countdown();

    bool _isUnlocked = false;
    std::vector<engine::Ref<Fruit>> _spawnedFruit;
};

}  // namespace Tessivar::SimpleGame
