#pragma once

#include <vector>

#include "combat/CombatRegistration.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "framework/GameData.h"

namespace engine {
class GameObject;
class Text;
class Transform;
}  // namespace engine
class LeaderboardItem;

// Shows the match's fighters sorted by kills, with the two team scores; rows stack one under
// another from the top of the container, ranked.
class Leaderboard : public engine::Behaviour {
public:
    void Start() override;
    // Does nothing once the start found a part missing.
    void UpdateItems();

    const std::vector<engine::Ref<LeaderboardItem>>& SpawnedItems() const { return _spawnedItems; }

private:
    friend class CombatRegistration;

    int RowsWanted(int entries) const;
    void EnsureRows(int wanted);
    static void StackRow(engine::GameObject& row, int index);
    void Order(const std::vector<Veltrum::GameData::LeaderboardItemData>& entries);

    static constexpr float ROW_GAP = 2.0f;

    engine::Ref<engine::Transform> _parent;
    engine::Ref<engine::Text> _commandosScore;
    engine::Ref<engine::Text> _enemyScore;
    engine::Ref<engine::GameObject> _template;
    int _maxItemsCount = 0;
    std::vector<engine::Ref<LeaderboardItem>> _spawnedItems;
    // The entries of the last update, ranked; kept so a kill's update takes no new list.
    std::vector<const Veltrum::GameData::LeaderboardItemData*> _order;
};
