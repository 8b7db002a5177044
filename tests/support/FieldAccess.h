#pragma once

#include <stdexcept>
#include <string>
#include <string_view>
#include <typeinfo>

#include "engine/core/Component.h"
#include "engine/core/ComponentType.h"
#include "engine/core/TypeName.h"

namespace engine {

// A reflected field of a component by its content name, the way scene files reach it; `self` is
// moved to the class that declares it. A name the component does not have fails the calling
// test with that name (gtest reports the exception) instead of following a null field.
inline const FieldInfo& FieldNamed(const Component& component, std::string_view name, void*& self) {
    const FieldInfo* field = component.Type().FindField(name, self);
    if (!field) {
        throw std::invalid_argument(component.Type().Name() + " has no field \"" + std::string(name) + "\"");
    }
    return *field;
}

// The field's storage as a V; a field of another type fails the test naming both types.
template <class V>
V& FieldOf(Component& component, std::string_view name) {
    void* self = component.Type().SelfOf(&component);
    const FieldInfo& field = FieldNamed(component, name, self);
    if (field.ValueType() != typeid(V)) {
        throw std::invalid_argument("the field \"" + std::string(name) + "\" of " + component.Type().Name() +
                                    " holds " + field.TypeName() + ", not " + DemangledName(typeid(V)));
    }
    return *static_cast<V*>(field.Address(self));
}

}  // namespace engine
