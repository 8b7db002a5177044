#pragma once

#include <memory>
#include <new>
#include <type_traits>

#include "engine/core/Callback.h"
#include "engine/core/Contact.h"
#include "engine/core/ReflectedType.h"

namespace engine {

class Component;

namespace detail {
template <class Signature>
using ComponentMember = Signature Component::*;

// A class overrides a callback when taking its address no longer names Component's version.
#define ENGINE_OVERRIDES(T, name, signature) (!std::is_same_v<decltype(&T::name), ComponentMember<signature>>)

template <class T>
constexpr CallbackSet OverriddenCallbacks() {
    CallbackSet set = 0;
    auto add = [&set](bool overridden, Callback callback) {
        if (overridden) set |= static_cast<CallbackSet>(callback);
    };
    add(ENGINE_OVERRIDES(T, Awake, void()), Callback::Awake);
    add(ENGINE_OVERRIDES(T, OnEnable, void()), Callback::OnEnable);
    add(ENGINE_OVERRIDES(T, Start, void()), Callback::Start);
    add(ENGINE_OVERRIDES(T, FixedUpdate, void()), Callback::FixedUpdate);
    add(ENGINE_OVERRIDES(T, Update, void()), Callback::Update);
    add(ENGINE_OVERRIDES(T, LateUpdate, void()), Callback::LateUpdate);
    add(ENGINE_OVERRIDES(T, OnDisable, void()), Callback::OnDisable);
    add(ENGINE_OVERRIDES(T, OnDestroy, void()), Callback::OnDestroy);
    add(ENGINE_OVERRIDES(T, OnCollisionEnter, void(const Collision&)), Callback::OnCollisionEnter);
    add(ENGINE_OVERRIDES(T, OnCollisionStay, void(const Collision&)), Callback::OnCollisionStay);
    add(ENGINE_OVERRIDES(T, OnCollisionExit, void(const Collision&)), Callback::OnCollisionExit);
    add(ENGINE_OVERRIDES(T, OnTriggerEnter, void(Collider*)), Callback::OnTriggerEnter);
    add(ENGINE_OVERRIDES(T, OnTriggerStay, void(Collider*)), Callback::OnTriggerStay);
    add(ENGINE_OVERRIDES(T, OnTriggerExit, void(Collider*)), Callback::OnTriggerExit);
    add(ENGINE_OVERRIDES(T, OnApplicationPause, void(bool)), Callback::OnApplicationPause);
    add(ENGINE_OVERRIDES(T, OnApplicationQuit, void()), Callback::OnApplicationQuit);
    return set;
}
#undef ENGINE_OVERRIDES
}  // namespace detail

// The reflection of a component class plus what the engine needs to run it: which callbacks
// it overrides (decided at compile time), how to create it, and its execution order.
class ComponentType : public ReflectedType {
public:
    template <class T>
    static ComponentType& Of() {
        static ComponentType type(Tag<T>{});
        return type;
    }

    CallbackSet Callbacks() const { return _callbacks; }
    bool Overrides(Callback callback) const { return Has(_callbacks, callback); }
    // Lower runs earlier within each callback; equal orders keep activation order.
    int ExecutionOrder() const { return _executionOrder; }
    void SetExecutionOrder(int order) { _executionOrder = order; }

    bool CanCreate() const { return _create != nullptr; }
    std::unique_ptr<Component> Create() const;
    // Replaces a component of this type with a freshly constructed one in the same memory, as
    // Create would have made it; pointers to it stay valid, handles to its former life read empty.
    void Renew(Component* component) const { _renew(component); }
    bool IsInstance(const Component* component) const { return _isInstance(component); }
    // From a component of this type to the class itself, where its own fields live.
    void* SelfOf(Component* component) const { return _self(component); }
    const void* SelfOf(const Component* component) const { return _self(const_cast<Component*>(component)); }

private:
    template <class T>
    struct Tag {};

    template <class T>
    explicit ComponentType(Tag<T>)
        : ReflectedType(typeid(T)),
          _callbacks(detail::OverriddenCallbacks<T>()),
          _isInstance([](const Component* c) { return dynamic_cast<const T*>(c) != nullptr; }),
          _self([](Component* c) -> void* { return static_cast<T*>(c); }) {
        if constexpr (std::is_default_constructible_v<T> && !std::is_abstract_v<T>) {
            _create = []() -> std::unique_ptr<Component> { return std::make_unique<T>(); };
            // A constructor that fails here would leave the memory without an object: no way back.
            _renew = [](Component* c) noexcept {
                T* self = static_cast<T*>(c);
                std::destroy_at(self);
                std::construct_at(self);
            };
        }
    }

    CallbackSet _callbacks;
    int _executionOrder = 0;
    std::unique_ptr<Component> (*_create)() = nullptr;
    void (*_renew)(Component*) = nullptr;
    bool (*_isInstance)(const Component*);
    void* (*_self)(Component*);
};

}  // namespace engine
