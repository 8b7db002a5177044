/*
 * Looks up registered types by their content name and resets a description before it is filled
 * again.
 */
#include "engine/core/Registry.h"

#include <algorithm>

namespace engine {

Registry& Registry::Instance() {
    static Registry registry;
    return registry;
}

void Registry::Prepare(ReflectedType& type, std::string name) {
    type.SetName(std::move(name));
    // Without this, registering a type twice would list its members twice.
    type.ClearMembers();
    type.MarkRegistered();
}

const ComponentType* Registry::FindComponent(std::string_view name) const {
    // The map's default hash takes only a std::string, hence the copy.
    const auto it = _components.find(std::string(name));
    return it == _components.end() ? nullptr : it->second;
}

const RecordType* Registry::FindRecord(std::string_view name) const {
    const auto it = _records.find(std::string(name));
    return it == _records.end() ? nullptr : it->second;
}

std::vector<const ComponentType*> Registry::Components() const {
    std::vector<const ComponentType*> types;
    for (const auto& [name, type] : _components) types.push_back(type);
    // The hash map has no dependable order; sorting by name makes the list repeatable.
    std::sort(types.begin(), types.end(),
              [](const ComponentType* a, const ComponentType* b) { return a->Name() < b->Name(); });
    return types;
}

}  // namespace engine
