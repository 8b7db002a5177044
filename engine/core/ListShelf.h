#pragma once

#include <cstddef>
#include <utility>
#include <vector>

namespace engine {

// Lists handed back by components that went away, lent to the next ones made of the same kind.
// Effects and fighters are made and unmade all match long (a kept copy is renewed in its own
// memory, which runs the destructor and the constructor), so their working lists come from
// here instead of the heap. Main thread only.
template <class T>
class ListShelf {
public:
    // Gives `list` room for `wanted` items: its own, or (when it holds nothing) a shelved list
    // with that much.
    static void Take(std::vector<T>& list, size_t wanted) {
        if (list.capacity() >= wanted) return;
        std::vector<std::vector<T>>& shelf = Shelf();
        for (size_t i = shelf.size(); list.empty() && i-- > 0;) {
            if (shelf[i].capacity() < wanted) continue;
            std::vector<T> found = std::move(shelf[i]);
            shelf[i].swap(shelf.back());
            shelf.pop_back();
            list.swap(found);
            Give(found);
            return;
        }
        list.reserve(wanted);
    }

    // Shelves `list`'s room (emptied) when there is space; else it is freed with the list.
    static void Give(std::vector<T>& list) {
        if (list.capacity() == 0) return;
        std::vector<std::vector<T>>& shelf = Shelf();
        if (shelf.size() >= MOST) return;
        list.clear();
        shelf.push_back(std::move(list));
    }

private:
    static constexpr size_t MOST = 64;

    // Never destroyed: components that outlive static destruction still hand their lists back.
    static std::vector<std::vector<T>>& Shelf() {
        static auto* shelf = [] {
            auto* made = new std::vector<std::vector<T>>();
            made->reserve(MOST);
            return made;
        }();
        return *shelf;
    }
};

}  // namespace engine
