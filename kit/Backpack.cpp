/*
 * Creates every item the columns can hold up front, then shows a stack of a given size by
 * switching items on or off. Start must fix the capacity before it creates items and sets the
 * default count, since both depend on it. Items are stored column by column, and that order
 * decides which ones show.
 */
#include "kit/Backpack.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "kit/Settings.h"

namespace Tessivar {

void Backpack::Start() {
    CheckSetUp();
    // A negative setting becomes 0, which keeps the upper bound of the clamp in SetItemsCount from
    // falling below its lower bound. With 3 columns of 5 the capacity is 15.
    _maxItemsPerColumn = std::max(0, _maxItemsPerColumn);
    _maxItemsCount = _maxItemsPerColumn * static_cast<int>(_columns.size());
    CreateItems();
    SetItemsCount(_defaultItemsCount);
}

void Backpack::CheckSetUp() const {
    if (!Settings::Load().ShowWarnings) return;
    if (!_itemTemplate) engine::Log::Error("Backpack: template is null.");
    if (_columns.empty()) engine::Log::Error("Backpack: columns length is zero.");
}

void Backpack::CreateItems() {
    const engine::GameObject* original = _itemTemplate.Get();
    if (!original) return;
    const float height = original->GetTransform()->LocalScale().y;
    for (const engine::Ref<engine::Transform>& columnRef : _columns) {
        engine::Transform* column = columnRef.Get();
        if (!column) continue;
        engine::Transform* below = nullptr;
        for (int i = 0; i < _maxItemsPerColumn; ++i) {
            engine::GameObject* item = Instantiate(*original, column);
            // The first item of a column stays where Instantiate puts it. Later ones build on the
            // item before: with height 0.5 and a y offset of 0.1, each sits 0.6 higher.
            if (below) {
                item->GetTransform()->SetPosition(below->Position() + engine::Vector3(_itemsOffset.x,
                                                                                      height + _itemsOffset.y,
                                                                                      _itemsOffset.z));
            }
            below = item->GetTransform();
            _spawnedItems.emplace_back(item);
        }
    }
}

void Backpack::SetItemsCount(int count) {
    _itemsCount = std::clamp(count, 0, _maxItemsCount);
    ShowItems();
}

void Backpack::ShowItems() {
    for (size_t i = 0; i < _spawnedItems.size(); ++i) {
        // With 5 items per column, a count of 7 shows the whole first column and two items of the
        // second.
        if (engine::GameObject* item = _spawnedItems[i].Get())
            item->SetActive(static_cast<int>(i) < _itemsCount);
    }
}

}  // namespace Tessivar
