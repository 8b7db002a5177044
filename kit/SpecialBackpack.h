#pragma once

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

namespace Tessivar {

// Carried items of one kind at a time, one at each spawn point.
class SpecialBackpack : public engine::Behaviour {
public:
    enum class ResourceType { None = 0, Apple = 1, Orange = 2 };

    struct Resource {
        ResourceType Type = ResourceType::None;
        engine::Ref<engine::GameObject> Template;
    };

    std::vector<Resource> _resources;
    std::vector<engine::Ref<engine::Transform>> _spawnPoints;

    void Start() override;

    ResourceType ShowedItemsType() const { return _showedItemsType; }
    int ItemsCount() const { return _itemsCount; }
    // Kept within 0 .. the number of spawn points.
    void SetItemsCount(int count);
    int Capacity() const { return static_cast<int>(_spawnPoints.size()); }

    // Another kind is taken only while the backpack is empty; the rest of `count` past the last
    // place is dropped.
    void AddItems(int count, ResourceType type);
    void RemoveItems(int count) { SetItemsCount(_itemsCount - count); }
    bool IsBackpackFull() const { return _itemsCount == Capacity(); }

private:
    void CheckSetUp() const;
    void ReplaceItems(ResourceType type);
    const engine::GameObject* TemplateOf(ResourceType type) const;

    ResourceType _showedItemsType = ResourceType::None;
    int _itemsCount = 0;
    std::vector<engine::Ref<engine::GameObject>> _spawnedItems;
};

}  // namespace Tessivar
