#pragma once

#include <stdexcept>
#include <vector>

#include "engine/core/Random.h"

namespace Veltrum {

// Collection helpers drawing from the engine's random source.
class CollectionExtensions {
public:
    // A bounded history: below maxCount the item is appended; otherwise the oldest entry (position 0)
    // falls out, positions 1..maxCount-1 move down and the item goes to maxCount-1.
    template <class T>
    static void Push(std::vector<T>& list, T item, int maxCount) {
        if (static_cast<int>(list.size()) < maxCount) {
            list.push_back(std::move(item));
            return;
        }
        if (maxCount <= 0) return;
        for (int i = 1; i < maxCount; ++i) list[i - 1] = std::move(list[i]);
        list[maxCount - 1] = std::move(item);
    }

    template <class T>
    static const T& GetRandom(const std::vector<T>& collection) {
        int index = 0;
        return GetRandom(collection, index, 0, 0);
    }

    // max 0 means the collection's count; the index is drawn from [min, max).
    template <class T>
    static const T& GetRandom(const std::vector<T>& collection, int min, int max) {
        int index = 0;
        return GetRandom(collection, index, min, max);
    }

    template <class T>
    static const T& GetRandom(const std::vector<T>& collection, int& rng, int min, int max) {
        if (max == 0) max = static_cast<int>(collection.size());
        rng = engine::Random::Shared().Range(min, max);
        if (rng < 0 || rng >= static_cast<int>(collection.size())) {
            throw std::out_of_range("random index " + std::to_string(rng) + " outside a collection of " +
                                    std::to_string(collection.size()));
        }
        return collection[static_cast<size_t>(rng)];
    }
};

}  // namespace Veltrum
