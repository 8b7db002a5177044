/*
 * Keeps one table from concrete system class to callback bit set, which Register fills through
 * Store and Of reads.
 */
#include "framework/SystemCallbacks.h"

#include <stdexcept>
#include <unordered_map>

#include "engine/core/TypeName.h"
#include "framework/IGameSystem.h"

namespace Veltrum {

namespace {
std::unordered_map<std::type_index, uint32_t>& Table() {
    static std::unordered_map<std::type_index, uint32_t> table;
    return table;
}
}  // namespace

void SystemCallbacks::Store(std::type_index type, uint32_t callbacks) {
    Table()[type] = callbacks;
}

uint32_t SystemCallbacks::Of(const IGameSystem& system) {
    // typeid on the reference gives the object's dynamic type, so registering a base class does
    // not cover a class derived from it.
    const auto it = Table().find(typeid(system));
    if (it == Table().end()) {
        throw std::logic_error("the game system class " + engine::DemangledName(typeid(system)) +
                               " was not registered");
    }
    return it->second;
}

}  // namespace Veltrum
