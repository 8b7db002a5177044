/*
 * Keeps removed trees in two flat lists per template: Shelf hands out Parking for the caller to
 * fill, Settle moves those nodes to Ready, and Take draws from Ready. Each tree fills Nodes
 * consecutive slots with its root first, so a caller of Shelf must append exactly the number of
 * nodes it announced. Counting trees and finding where one starts both rest on that.
 */
#include "engine/core/ObjectPool.h"

#include <algorithm>

namespace engine {

size_t ObjectPool::ShapeOf(const GameObject& original, const GameObject& copy) {
    const auto& want = original.Components();
    const auto& have = copy.Components();
    if (want.size() != have.size()) return 0;
    for (size_t i = 0; i < want.size(); ++i) {
        if (&want[i]->Type() != &have[i]->Type()) return 0;
    }
    const auto& wantChildren = original.GetTransform()->Children();
    const auto& haveChildren = copy.GetTransform()->Children();
    if (wantChildren.size() != haveChildren.size()) return 0;
    size_t nodes = 1;
    for (size_t i = 0; i < wantChildren.size(); ++i) {
        const size_t below = ShapeOf(*wantChildren[i]->GetGameObject(), *haveChildren[i]->GetGameObject());
        // Zero can stand for a mismatch because a matching node counts at least itself: a root
        // with two matching leaves gives 1 + 1 + 1 = 3.
        if (below == 0) return 0;
        nodes += below;
    }
    return nodes;
}

ObjectPool::Entry* ObjectPool::Find(const GameObject& original) {
    for (Entry& entry : _entries) {
        if (entry.Template.Get() == &original) return &entry;
    }
    return nullptr;
}

std::vector<std::unique_ptr<GameObject>>* ObjectPool::Shelf(const GameObject& original, size_t nodes) {
    if (!Enabled) return nullptr;
    Entry* entry = Find(original);
    if (!entry) {
        entry = &_entries.emplace_back();
        entry->Template = const_cast<GameObject*>(&original);
    }
    // A new entry starts with Nodes at 0, so its first use also passes through here and records
    // the count.
    if (entry->Nodes != nodes) {
        // The template changed shape since its last copies were kept; trees still parking may be
        // in use by callbacks, so this one waits for them to settle.
        if (!entry->Parking.empty()) return nullptr;
        entry->Ready.clear();
        entry->Nodes = nodes;
    }
    // The limit is counted in nodes over both lists: for trees of 3 nodes the shelf is full at 128
    // * 3 = 384.
    if (entry->Ready.size() + entry->Parking.size() >= MAX_KEPT * nodes) return nullptr;
    _parked = true;
    // This points into an element of _entries, which moves when a new template is added or Settle
    // prunes the list, so fill it before either happens.
    return &entry->Parking;
}

void ObjectPool::Settle() {
    // Skips the walk over the entries when no list was handed out since the last call.
    if (!_parked) return;
    _parked = false;
    // Trees of templates that are gone can never be taken again.
    std::erase_if(_entries, [](const Entry& entry) { return entry.Template.IsEmpty(); });
    for (Entry& entry : _entries) {
        for (auto& node : entry.Parking) entry.Ready.push_back(std::move(node));
        entry.Parking.clear();
    }
}

bool ObjectPool::Take(const GameObject& original, std::vector<std::unique_ptr<GameObject>>& out) {
    Entry* entry = Enabled ? Find(original) : nullptr;
    if (!entry || entry->Ready.empty()) return false;
    auto& ready = entry->Ready;
    // The last tree is taken, so the others need not shift: with 6 ready nodes and Nodes at 3 it
    // starts at index 3, where its root lies.
    const auto first = ready.end() - static_cast<std::ptrdiff_t>(entry->Nodes);
    // The template may have swapped a component or moved a child since, even with its node count
    // unchanged, so the whole shape is compared before reuse.
    if (ShapeOf(original, **first) != entry->Nodes) {
        entry->Ready.clear();
        return false;
    }
    out.clear();
    std::move(first, ready.end(), std::back_inserter(out));
    // The moved-from slots are null by now and must go, or later counts and offsets would include
    // them.
    ready.erase(first, ready.end());
    return true;
}

size_t ObjectPool::KeptTrees(const GameObject& original) const {
    for (const Entry& entry : _entries) {
        if (entry.Template.Get() == &original)
            return (entry.Ready.size() + entry.Parking.size()) / entry.Nodes;
    }
    return 0;
}

size_t ObjectPool::KeptTrees() const {
    size_t trees = 0;
    for (const Entry& entry : _entries) trees += (entry.Ready.size() + entry.Parking.size()) / entry.Nodes;
    return trees;
}

void ObjectPool::Clear() {
    _entries.clear();
    _parked = false;
}

}  // namespace engine
