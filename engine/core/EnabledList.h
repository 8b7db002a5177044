#pragma once

#include <cstddef>
#include <span>
#include <vector>

#include "engine/core/Component.h"

namespace engine {

// The components of one type that are enabled on active objects, in the order they were enabled.
// The type keeps it from its OnEnable, OnDisable and OnDestroy, so what reads it each frame (the
// renderer) need not walk every object of the scene. Each member knows its place, so leaving
// costs the same however long the list is: it leaves a hole, closed in order when the list is
// read or when holes make up half of it.
template <class T>
class EnabledList {
public:
    static std::span<T* const> All() {
        Close();
        return _members;
    }
    static void Add(T* member) {
        Remove(member);
        Component& listed = *member;
        listed._listedAt = static_cast<int>(_members.size());
        _members.push_back(member);
    }
    static void Remove(T* member) {
        Component& listed = *member;
        if (listed._listedAt < 0) return;
        _members[static_cast<size_t>(listed._listedAt)] = nullptr;
        listed._listedAt = -1;
        if (++_holes * 2 > _members.size()) Close();
    }

private:
    static void Close() {
        if (_holes == 0) return;
        size_t kept = 0;
        for (T* member : _members) {
            if (!member) continue;
            static_cast<Component&>(*member)._listedAt = static_cast<int>(kept);
            _members[kept++] = member;
        }
        _members.resize(kept);
        _holes = 0;
    }

    static inline std::vector<T*> _members;
    static inline size_t _holes = 0;
};

}  // namespace engine
