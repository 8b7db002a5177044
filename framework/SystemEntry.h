#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "framework/IGameSystem.h"

namespace Veltrum {

// A system as a state keeps it: the callbacks' target and, for systems that are components, a
// handle that tells when the component has been removed so that it is skipped.
struct SystemEntry {
    IGameSystem* system = nullptr;
    engine::Ref<engine::Component> owner;
    bool isComponent = false;

    static SystemEntry Of(IGameSystem* system) {
        SystemEntry entry{system, {}, false};
        if (auto* component = dynamic_cast<engine::Component*>(system)) {
            entry.owner = component;
            entry.isComponent = true;
        }
        return entry;
    }
    bool Alive() const { return !isComponent || owner; }
};

}  // namespace Veltrum
