#pragma once

#include <unordered_map>

namespace engine {

class Object;

// Maps the objects and components of a copied tree to their copies. References to anything
// outside the tree are kept as they are.
class ObjectRemap {
public:
    void Add(const Object* original, Object* copy) { _map[original] = copy; }
    Object* Map(Object* original) const {
        const auto it = _map.find(original);
        return it == _map.end() ? original : it->second;
    }
    bool Empty() const { return _map.empty(); }

private:
    std::unordered_map<const Object*, Object*> _map;
};

}  // namespace engine
