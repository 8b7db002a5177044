#pragma once

#include <string>
#include <utility>
#include <vector>

namespace engine {

// The names of an enumeration's values, as content files write them.
template <class E>
struct EnumNames {
    static std::vector<std::pair<std::string, int>>& Get() {
        static std::vector<std::pair<std::string, int>> names;
        return names;
    }
};

}  // namespace engine
