#pragma once

#include <string>

#include "engine/core/Registry.h"
#include "framework/GameSystem.h"
#include "framework/SystemCallbacks.h"

namespace Veltrum {

// Registers a game system class: its component type, and the callbacks it implements.
template <class T, class Base = GameSystem>
engine::TypeBuilder<T, engine::ComponentType> RegisterGameSystem(engine::Registry& registry,
                                                                 std::string name) {
    SystemCallbacks::Register<T>();
    auto builder = registry.Component<T>(std::move(name));
    if constexpr (!std::is_same_v<Base, T>) builder.template Base<Base>();
    return builder;
}

}  // namespace Veltrum
