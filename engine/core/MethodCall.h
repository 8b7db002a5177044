/*
 * Turns a member function pointer into a MethodInfo that can be invoked with an untyped object
 * pointer and a variant argument. MakeMethod picks the form with or without an argument at compile
 * time. KindOf gives the kind recorded for callers, and ArgumentAs unpacks by the same mapping, so
 * the two agree; a variant holding another kind makes std::get throw std::bad_variant_access.
 */
#pragma once

#include <stdexcept>
#include <string>
#include <type_traits>

#include "engine/core/MethodInfo.h"

namespace engine {
namespace detail {

template <class A>
constexpr ArgumentKind KindOf() {
    using D = std::remove_cvref_t<A>;
    // Tested before the integral case, because std::is_integral_v is true for bool as well.
    if constexpr (std::is_same_v<D, bool>) {
        return ArgumentKind::Bool;
    } else if constexpr (std::is_integral_v<D> || std::is_enum_v<D>) {
        return ArgumentKind::Int;
    } else if constexpr (std::is_floating_point_v<D>) {
        return ArgumentKind::Float;
    } else if constexpr (std::is_same_v<D, std::string>) {
        return ArgumentKind::String;
    } else {
        static_assert(std::is_pointer_v<D>,
                      "methods callable by name take bool, int, float, string or an object");
        return ArgumentKind::Object;
    }
}

template <class A>
std::remove_cvref_t<A> ArgumentAs(const MethodArgument& argument) {
    using D = std::remove_cvref_t<A>;
    constexpr ArgumentKind KIND = KindOf<A>();
    if constexpr (KIND == ArgumentKind::Bool) {
        return std::get<bool>(argument);
    } else if constexpr (KIND == ArgumentKind::Int) {
        // Integers and enums all travel as int and are narrowed here without a range check: 300
        // for a uint8_t parameter arrives as 44.
        return static_cast<D>(std::get<int>(argument));
    } else if constexpr (KIND == ArgumentKind::Float) {
        return std::get<float>(argument);
    } else if constexpr (KIND == ArgumentKind::String) {
        return std::get<std::string>(argument);
    } else {
        Object* object = std::get<Object*>(argument);
        D target = dynamic_cast<D>(object);
        // A null object is passed on as null; only a non-null one that fails the cast is refused.
        if (object && !target) throw std::invalid_argument("argument is not of the method's type");
        return target;
    }
}

template <class A>
struct TypeHolder {
    using type = A;
};
// These overloads have no body because they serve only inside decltype, to deduce the parameter
// type. A method with two parameters matches neither and does not compile.
template <class C, class R, class A>
TypeHolder<A> MethodArgumentType(R (C::*)(A));
template <class C, class R, class A>
TypeHolder<A> MethodArgumentType(R (C::*)(A) const);

template <class T, class Method>
MethodInfo MakeMethod(std::string name, Method method) {
    MethodInfo info;
    info.Name = std::move(name);
    if constexpr (std::is_invocable_v<Method, T*>) {
        // The result of the method, if it has one, is discarded.
        info.Invoke = [method](void* self, const MethodArgument&) { (static_cast<T*>(self)->*method)(); };
    } else {
        using Traits = decltype(MethodArgumentType(method));
        using A = typename Traits::type;
        info.Argument = KindOf<A>();
        info.Invoke = [method](void* self, const MethodArgument& argument) {
            (static_cast<T*>(self)->*method)(ArgumentAs<A>(argument));
        };
    }
    return info;
}

}  // namespace detail
}  // namespace engine
