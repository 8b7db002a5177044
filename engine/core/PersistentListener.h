#pragma once

#include <string>

#include "engine/core/MethodInfo.h"
#include "engine/core/Ref.h"

namespace engine {

// A listener set in content: a target object or component, a method called by name, and an
// optional constant argument. Without a constant, a method that takes one argument receives the
// event's own value.
struct PersistentListener {
    Ref<Object> Target;
    std::string Method;
    MethodArgument Argument;
    bool HasArgument = false;

    // Calls the method on the target; an empty target or a missing method is logged.
    void Invoke(const MethodArgument& eventValue) const;
    // The method as the target's type declares it, or nullptr; `self` becomes the declaring class.
    static const MethodInfo* Find(Object* target, const std::string& method, void*& self);
};

}  // namespace engine
