#pragma once

#include <span>
#include <vector>

namespace engine {

// The components of one type that are enabled on active objects, in the order they were enabled.
// The type keeps it from its OnEnable, OnDisable and OnDestroy, so what reads it each frame (the
// renderer) need not walk every object of the scene.
template <class T>
class EnabledList {
public:
    static std::span<T* const> All() { return _members; }
    static void Add(T* member) {
        Remove(member);
        _members.push_back(member);
    }
    static void Remove(T* member) { std::erase(_members, member); }

private:
    static inline std::vector<T*> _members;
};

}  // namespace engine
