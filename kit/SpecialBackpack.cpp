/*
 * Shows carried items by switching prepared copies on and off. A change of kind goes through
 * ReplaceItems, which makes one copy at each live spawn point; a change of count goes through
 * SetItemsCount, which clamps it and activates that many copies. Adding and removing both end
 * there, so the count stays within capacity.
 */
#include "kit/SpecialBackpack.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "kit/Settings.h"

namespace Tessivar {

void SpecialBackpack::Start() {
    CheckSetUp();
}

void SpecialBackpack::CheckSetUp() const {
    if (!Settings::Load().ShowWarnings) return;
    if (_resources.empty()) engine::Log::Error("Special Backpack: resources settings is empty.");
}

void SpecialBackpack::AddItems(int count, ResourceType type) {
    if (type != _showedItemsType) {
        if (_itemsCount > 0) return;
        // Has to come before the count is set, since SetItemsCount is what hides the new copies
        // beyond the count.
        ReplaceItems(type);
    }
    // With 5 places and 3 items held, adding 4 asks for 7 and is held at 5.
    SetItemsCount(_itemsCount + count);
}

void SpecialBackpack::ReplaceItems(ResourceType type) {
    _showedItemsType = type;
    for (auto item = _spawnedItems.rbegin(); item != _spawnedItems.rend(); ++item) {
        if (engine::GameObject* object = item->Get()) DestroyImmediate(object);
    }
    _spawnedItems.clear();
    // A kind without a template (None included) shows nothing but is still counted.
    const engine::GameObject* original = TemplateOf(type);
    if (!original) return;
    for (const engine::Ref<engine::Transform>& point : _spawnPoints) {
        if (engine::Transform* place = point.Get()) _spawnedItems.emplace_back(Instantiate(*original, place));
    }
}

const engine::GameObject* SpecialBackpack::TemplateOf(ResourceType type) const {
    for (const Resource& resource : _resources) {
        if (resource.Type == type) return resource.Template.Get();
    }
    return nullptr;
}

void SpecialBackpack::SetItemsCount(int count) {
    _itemsCount = std::clamp(count, 0, Capacity());
    for (size_t i = 0; i < _spawnedItems.size(); ++i) {
        // Places fill from the front: a count of 2 leaves indexes 0 and 1 active and hides the
        // rest.
        if (engine::GameObject* item = _spawnedItems[i].Get())
            item->SetActive(static_cast<int>(i) < _itemsCount);
    }
}

}  // namespace Tessivar
