/*
 * Creates components by type and links each to its type.
 */
#include "engine/core/ComponentType.h"

#include <stdexcept>

#include "engine/core/Component.h"

namespace engine {

std::unique_ptr<Component> ComponentType::Create() const {
    // Abstract classes and those lacking a default constructor leave this null.
    if (!_create) throw std::logic_error("component type " + Name() + " cannot be created by name");
    std::unique_ptr<Component> component = _create();
    // Type() dereferences this pointer.
    component->_type = this;
    return component;
}

}  // namespace engine
