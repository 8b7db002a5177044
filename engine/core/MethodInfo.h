#pragma once

#include <functional>
#include <string>
#include <variant>

namespace engine {

class Object;

// A constant argument set in content for a method called by name, or the value an event passes.
using MethodArgument = std::variant<std::monostate, bool, int, float, std::string, Object*>;

enum class ArgumentKind { None, Bool, Int, Float, String, Object };

const char* ArgumentKindName(ArgumentKind kind);

// A method of a component callable by name, as scene-set event listeners call it.
struct MethodInfo {
    std::string Name;
    ArgumentKind Argument = ArgumentKind::None;
    // `self` points at the class that declares the method.
    std::function<void(void* self, const MethodArgument& argument)> Invoke;
};

}  // namespace engine
