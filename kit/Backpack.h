#pragma once

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Vector.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

namespace Tessivar {

// A stack of carried items in columns: column after column fills to _maxItemsPerColumn.
class Backpack : public engine::Behaviour {
public:
    engine::Ref<engine::GameObject> _itemTemplate;
    // Extra offset between an item and the one below it.
    engine::Vector3 _itemsOffset{0.0f};
    std::vector<engine::Ref<engine::Transform>> _columns;
    int _maxItemsPerColumn = 0;
    int _defaultItemsCount = 0;

    void Start() override;

    int MaxItemsCount() const { return _maxItemsCount; }
    int ItemsCount() const { return _itemsCount; }
    // Kept within 0 .. MaxItemsCount; the first ItemsCount items show.
    void SetItemsCount(int count);

private:
    void CheckSetUp() const;
    void CreateItems();
    void ShowItems();

    int _maxItemsCount = 0;
    int _itemsCount = 0;
    std::vector<engine::Ref<engine::GameObject>> _spawnedItems;
};

}  // namespace Tessivar
