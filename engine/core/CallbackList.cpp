/*
 * Keeps components in call order while passes may be running over them. A component's slot holds
 * its index in _items, -1 when it is absent, or -2 while it waits in _joining; each change to
 * either list must keep the slot in step.
 */
#include "engine/core/CallbackList.h"

#include <algorithm>

#include "engine/core/Component.h"
#include "engine/core/ComponentType.h"

namespace engine {

int& CallbackList::SlotOf(Component* component) const {
    return component->_slots[_slot];
}

void CallbackList::Add(Component* component) {
    if (SlotOf(component) != -1) return;
    // Inserting during a pass would shift items under the loop, so some could be called twice.
    if (_passes > 0) {
        SlotOf(component) = -2;
        _joining.push_back(component);
        return;
    }
    Insert(component);
}

void CallbackList::Insert(Component* component) {
    const int order = component->Type().ExecutionOrder();
    size_t position = _items.size();
    // Most components share the default order and land at the end without a search.
    while (position > 0) {
        const Component* before = _items[position - 1];
        // Stopping at an equal order keeps join order: adding order 0 to orders 0, 0, 10 lands at
        // index 2. Holes are stepped over.
        if (before && before->Type().ExecutionOrder() <= order) break;
        --position;
    }
    _items.insert(_items.begin() + static_cast<std::ptrdiff_t>(position), component);
    for (size_t i = position; i < _items.size(); ++i) {
        if (_items[i]) SlotOf(_items[i]) = static_cast<int>(i);
    }
}

void CallbackList::Remove(Component* component) {
    int& slot = SlotOf(component);
    if (slot == -1) return;
    if (slot == -2) {
        _joining.erase(std::find(_joining.begin(), _joining.end(), component));
    } else {
        // The item is blanked, not erased, so the indices of a running pass and the other slots
        // stay valid.
        _items[static_cast<size_t>(slot)] = nullptr;
        ++_holes;
    }
    slot = -1;
}

void CallbackList::Settle() {
    if (_holes > 0) {
        size_t kept = 0;
        for (Component* component : _items) {
            if (!component) continue;
            SlotOf(component) = static_cast<int>(kept);
            _items[kept++] = component;
        }
        _items.resize(kept);
        _holes = 0;
    }
    if (_joining.empty()) return;
    // The list is swapped out while its components are inserted, then handed back empty so that
    // its reserved memory is kept.
    std::vector<Component*> joining;
    joining.swap(_joining);
    for (Component* component : joining) {
        SlotOf(component) = -1;
        Insert(component);
    }
    joining.clear();
    _joining.swap(joining);
}

}  // namespace engine
