/*
 * Resolves a method by name on a game object or component, calls it, and reads and writes such
 * listeners as JSON. Reading looks the method up because its declared argument kind decides how
 * the JSON argument is parsed. The listener keeps just the name and the value, so Invoke looks the
 * method up again on each call. Both go through Find, which also yields the self pointer the
 * method must be called with. On a live target, a missing method throws ContentError while reading
 * but is logged while invoking.
 */
#include "engine/core/PersistentListener.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/ValueTraits.h"

namespace engine {

namespace {
// Methods content may call on a plain game object.
const MethodInfo* GameObjectMethod(const std::string& name) {
    // The cast back from void* is unchecked, so self must be the GameObject pointer that Find
    // stored. std::get would throw on a value that is not a bool; Invoke rules that out with
    // Matches first.
    static const MethodInfo SET_ACTIVE{"SetActive", ArgumentKind::Bool,
                                       [](void* self, const MethodArgument& a) {
                                           static_cast<GameObject*>(self)->SetActive(std::get<bool>(a));
                                       }};
    return name == SET_ACTIVE.Name ? &SET_ACTIVE : nullptr;
}

// Nothing is converted: an int 1 does not match Float, because std::get needs the exact
// alternative. None accepts whatever the event sends.
bool Matches(ArgumentKind kind, const MethodArgument& value) {
    switch (kind) {
        case ArgumentKind::None:
            return true;
        case ArgumentKind::Bool:
            return std::holds_alternative<bool>(value);
        case ArgumentKind::Int:
            return std::holds_alternative<int>(value);
        case ArgumentKind::Float:
            return std::holds_alternative<float>(value);
        case ArgumentKind::String:
            return std::holds_alternative<std::string>(value);
        case ArgumentKind::Object:
            return std::holds_alternative<Object*>(value);
    }
    return false;
}
}  // namespace

const MethodInfo* PersistentListener::Find(Object* target, const std::string& method, void*& self) {
    if (auto* object = dynamic_cast<GameObject*>(target)) {
        // self is set before the name is checked, so it has a meaning only when the result is not
        // null.
        self = object;
        return GameObjectMethod(method);
    }
    auto* component = dynamic_cast<Component*>(target);
    if (!component) return nullptr;
    // FindMethod starts from this pointer and moves it on to the base class when the method is
    // declared there.
    self = component->Type().SelfOf(component);
    return component->Type().FindMethod(method, self);
}

void PersistentListener::Invoke(const MethodArgument& eventValue) const {
    Object* object = Target.Get();
    if (!object) {
        Log::Warning("a scene-set listener for " + Method + " has lost its target");
        return;
    }
    void* self = nullptr;
    const MethodInfo* info = Find(object, Method, self);
    if (!info) {
        Log::Error(object->GetName() + " has no method " + Method + " for a scene-set listener");
        return;
    }
    // A constant wins over the event's value. SetActive with a constant true gets true whatever
    // the event sends; without a constant, an event carrying 0.5f fails Matches and the call is
    // dropped.
    const MethodArgument& value = HasArgument ? Argument : eventValue;
    if (!Matches(info->Argument, value)) {
        Log::Error("the listener " + object->GetName() + "." + Method + " needs a " +
                   ArgumentKindName(info->Argument) + " argument");
        return;
    }
    info->Invoke(self, value);
}

}  // namespace engine

namespace engine::detail {

namespace {
MethodArgument ReadArgument(const Json& value, ArgumentKind kind, ValueContext& context) {
    switch (kind) {
        case ArgumentKind::None:
            throw ContentError("the method takes no argument");
        case ArgumentKind::Bool:
            return ReadBool(value);
        case ArgumentKind::Int:
            return static_cast<int>(ReadInteger(value));
        case ArgumentKind::Float:
            return ReadFloat(value);
        case ArgumentKind::String:
            return ReadString(value);
        case ArgumentKind::Object:
            // A JSON null is a real constant here: HasArgument still becomes true, so the method
            // gets a null object and not the event's value.
            return value.is_null() ? nullptr : context.ResolveReference(value);
    }
    return {};
}
}  // namespace

PersistentListener ReadListener(const Json& value, ValueContext& context) {
    if (!value.is_object() || !value.contains("target") || !value.contains("method")) {
        throw ContentError("a listener needs \"target\" and \"method\"");
    }
    PersistentListener listener;
    listener.Target = context.ResolveReference(value["target"]);
    listener.Method = ReadString(value["method"]);
    void* self = nullptr;
    // Just the declared argument kind is needed here; self is dropped because Invoke finds it
    // afresh.
    const MethodInfo* method = PersistentListener::Find(listener.Target.Get(), listener.Method, self);
    if (!method)
        throw ContentError(listener.Target->GetName() + " has no method \"" + listener.Method + "\"");
    if (value.contains("argument")) {
        listener.Argument = ReadArgument(value["argument"], method->Argument, context);
        listener.HasArgument = true;
    }
    return listener;
}

Json WriteListener(const PersistentListener& listener) {
    Json out{{"target", ObjectToJson(listener.Target.Get())}, {"method", listener.Method}};
    // Without a constant the key is left out, so reading the result back leaves HasArgument false
    // and the event's value is passed through.
    if (listener.HasArgument) {
        std::visit(
            [&out](const auto& v) {
                using V = std::decay_t<decltype(v)>;
                if constexpr (std::is_same_v<V, Object*>) {
                    out["argument"] = ObjectToJson(v);
                } else if constexpr (std::is_same_v<V, float>) {
                    out["argument"] = FloatToJson(v);
                } else if constexpr (!std::is_same_v<V, std::monostate>) {
                    out["argument"] = v;
                }
            },
            listener.Argument);
    }
    return out;
}

}  // namespace engine::detail
