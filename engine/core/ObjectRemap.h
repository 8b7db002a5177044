#pragma once

#include <algorithm>
#include <utility>
#include <vector>

namespace engine {

class Object;

// Maps the objects and components of a copied tree to their copies. References to anything
// outside the tree are kept as they are. All pairs are added before the first lookup; a flat
// sorted table keeps its room from one copy to the next.
class ObjectRemap {
public:
    void Add(const Object* original, Object* copy) {
        _pairs.emplace_back(original, copy);
        _sorted = false;
    }
    Object* Map(Object* original) const {
        if (!_sorted) {
            std::sort(_pairs.begin(), _pairs.end());
            _sorted = true;
        }
        const auto it =
            std::lower_bound(_pairs.begin(), _pairs.end(), original,
                             [](const auto& pair, const Object* key) { return pair.first < key; });
        return it != _pairs.end() && it->first == original ? it->second : original;
    }
    bool Empty() const { return _pairs.empty(); }
    void Clear() {
        _pairs.clear();
        _sorted = true;
    }

private:
    mutable std::vector<std::pair<const Object*, Object*>> _pairs;
    mutable bool _sorted = true;
};

}  // namespace engine
