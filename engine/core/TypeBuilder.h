/*
 * Describes one class to the registry through chained calls, each of which hands back the same
 * builder. The builder keeps only a reference to the type being described, so that type must
 * outlive it. What is stored there are member pointers and cast functions, not values of the
 * class.
 */
#pragma once

#include <memory>
#include <string>
#include <type_traits>

#include "engine/core/ComponentType.h"
#include "engine/core/MemberField.h"
#include "engine/core/MethodCall.h"
#include "engine/core/RecordType.h"

namespace engine {

// Fluent registration of one class: `registry.Component<Gun>("Gun").Field("ammo", &Gun::ammo)`.
template <class T, class Type>
class TypeBuilder {
public:
    explicit TypeBuilder(Type& type) : _type(type) {}

    template <class V>
    TypeBuilder& Field(std::string name, V T::*member) {
        _type.AddField(std::make_unique<MemberField<T, V>>(std::move(name), member));
        return *this;
    }

    template <class M>
    TypeBuilder& Method(std::string name, M method) {
        _type.AddMethod(detail::MakeMethod<T>(std::move(name), method));
        return *this;
    }

    // Inherits the registered base's fields and methods.
    template <class B>
    TypeBuilder& Base() {
        static_assert(std::is_base_of_v<B, T>, "Base must be a base class");
        // The cast goes through T because a void pointer carries no type: if B does not start at
        // T's own address, only T-to-B conversion applies the offset.
        _type.SetBase(&BaseType<B>(),
                      [](void* self) -> void* { return static_cast<B*>(static_cast<T*>(self)); });
        return *this;
    }

    TypeBuilder& ExecutionOrder(int order) requires std::is_same_v<Type, ComponentType> {
        _type.SetExecutionOrder(order);
        return *this;
    }

    Type& Get() { return _type; }

private:
    // A base is looked up among the same kind of type as the class itself, component or record.
    template <class B>
    static ReflectedType& BaseType() {
        if constexpr (std::is_same_v<Type, ComponentType>) {
            return ComponentType::Of<B>();
        } else {
            return RecordType::Of<B>();
        }
    }

    Type& _type;
};

}  // namespace engine
