#pragma once

#include <cstddef>
#include <vector>

#include "engine/core/ScopedCount.h"

namespace engine {

class Component;

// The components that receive one per-frame callback, ordered by their type's execution order
// and then by when they joined. Removal leaves a hole that is closed after the pass, so a pass
// survives components leaving and joining while it runs; those joining wait for the next pass.
class CallbackList {
public:
    // `slot` selects which of the component's list positions this list uses.
    // Room for a match's worth of components up front: a list that first grows mid-match (a
    // weapon shown for the first time) would take a heap block in an otherwise quiet frame.
    explicit CallbackList(int slot) : _slot(slot) {
        _items.reserve(INITIAL_ROOM);
        _joining.reserve(INITIAL_ROOM);
    }

    void Add(Component* component);
    void Remove(Component* component);
    int Count() const { return static_cast<int>(_items.size()) - _holes + static_cast<int>(_joining.size()); }

    template <class Call>
    void ForEach(Call&& call) {
        {
            const ScopedCount pass(_passes);
            const size_t count = _items.size();
            for (size_t i = 0; i < count; ++i) {
                if (Component* component = _items[i]) call(*component);
            }
        }
        if (_passes == 0) Settle();
    }

private:
    void Insert(Component* component);
    void Settle();
    int& SlotOf(Component* component) const;

    static constexpr size_t INITIAL_ROOM = 128;

    int _slot;
    std::vector<Component*> _items;
    std::vector<Component*> _joining;
    int _holes = 0;
    int _passes = 0;
};

}  // namespace engine
