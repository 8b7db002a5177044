#pragma once

#include <cstddef>
#include <memory>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace engine {

// Trees copied from a template and since removed, kept for the template's next copy, so what is
// spawned and removed all match long (bullets, impacts, casings) stops costing the heap. A tree
// is kept only while it still has its template's shape: the same components in the same order on
// every node and the same children. Nodes are kept in depth-first order, the order a copy makes
// them. The engine renews what it takes out; the pool only keeps.
class ObjectPool {
public:
    // Kept trees per template; removals beyond go back to the heap.
    static constexpr size_t MAX_KEPT = 128;

    // Off, every removal frees its tree and every copy is made anew (what is kept stays until
    // taken or cleared). A match plays the same either way.
    bool Enabled = true;

    // The number of nodes of `copy` when it has the shape of `original`, else 0.
    static size_t ShapeOf(const GameObject& original, const GameObject& copy);

    // Where the removed copy of `original` with `nodes` nodes goes, node by node in depth-first
    // order; nullptr when its template's shelf is full. What is parked here stays out of reach
    // until Settle: callbacks still running may hold the removed tree.
    std::vector<std::unique_ptr<GameObject>>* Shelf(const GameObject& original, size_t nodes);
    // Trees parked since the last call may be taken from now on.
    void Settle();
    // Moves the nodes of one kept tree of `original` into `out` (depth-first), or returns false.
    // Kept trees that no longer have the template's shape are dropped.
    bool Take(const GameObject& original, std::vector<std::unique_ptr<GameObject>>& out);
    // Kept trees, for tests and inspection.
    size_t KeptTrees(const GameObject& original) const;
    size_t KeptTrees() const;
    // Drops every kept tree (the engine's teardown).
    void Clear();

private:
    struct Entry {
        Ref<GameObject> Template;
        size_t Nodes = 0;
        std::vector<std::unique_ptr<GameObject>> Ready;
        std::vector<std::unique_ptr<GameObject>> Parking;
    };
    Entry* Find(const GameObject& original);

    std::vector<Entry> _entries;
    bool _parked = false;
};

}  // namespace engine
