/*
 * Combines listeners stored as data with listeners added by code behind one event. Raising it
 * packs the argument into a MethodArgument for the stored listeners, then passes the original
 * value to the code listeners. The value traits write, read and copy the stored listeners alone,
 * so those added by code belong to one running instance.
 */
#pragma once

#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/PersistentListener.h"
#include "engine/core/ValueTraits.h"

namespace engine {

namespace detail {
template <class A>
MethodArgument ToArgument(const A& value) {
    using D = std::remove_cvref_t<A>;
    // Must come before the integral case, since bool is an integral type too and would be passed
    // as an int.
    if constexpr (std::is_same_v<D, bool>) {
        return value;
    } else if constexpr (std::is_integral_v<D> || std::is_enum_v<D>) {
        // Enums travel as their number, and wider integers are narrowed to int.
        return static_cast<int>(value);
    } else if constexpr (std::is_floating_point_v<D>) {
        return static_cast<float>(value);
    } else if constexpr (std::is_convertible_v<D, std::string>) {
        return std::string(value);
    } else {
        return static_cast<Object*>(value);
    }
}

// Reads one listener entry {"target": ref, "method": name, "argument": value}.
PersistentListener ReadListener(const Json& value, ValueContext& context);
Json WriteListener(const PersistentListener& listener);
}  // namespace detail

// An event whose listeners come partly from content (button clicks, value changes) and partly
// from code. Content listeners run first, in file order, then code listeners.
template <class... Args>
class SceneEvent {
public:
    static_assert(sizeof...(Args) <= 1, "scene-set events pass at most one value");

    std::vector<PersistentListener> Persistent;

    template <class... L>
    auto AddListener(L&&... listener) {
        return _runtime.AddListener(std::forward<L>(listener)...);
    }
    template <class... L>
    bool RemoveListener(L&&... listener) {
        return _runtime.RemoveListener(std::forward<L>(listener)...);
    }
    void RemoveAllListeners() { _runtime.RemoveAllListeners(); }

    void Invoke(Args... args) const {
        if (!Persistent.empty()) {
            // A listener may change the list while it is being called; the copy keeps this loop
            // valid, and such changes count from the next call.
            const std::vector<PersistentListener> snapshot = Persistent;
            // Stays in its default state for an event without arguments.
            MethodArgument value;
            if constexpr (sizeof...(Args) == 1) value = detail::ToArgument(args...);
            for (const PersistentListener& listener : snapshot) listener.Invoke(value);
        }
        _runtime.Raise(args...);
    }
    int ListenerCount() const { return static_cast<int>(Persistent.size()) + _runtime.Count(); }

private:
    Event<Args...> _runtime;
};

template <class... Args>
struct ValueTraits<SceneEvent<Args...>> {
    static std::string Name() { return "event"; }
    static Json Write(const SceneEvent<Args...>& value) {
        Json out = Json::array();
        for (const PersistentListener& listener : value.Persistent)
            out.push_back(detail::WriteListener(listener));
        return out;
    }
    static void Read(SceneEvent<Args...>& value, const Json& json, ValueContext& context) {
        if (!json.is_array()) throw ContentError("expected a list of listeners");
        // Filled apart and moved in at the end, so an entry that fails to read leaves the event's
        // earlier listeners in place.
        std::vector<PersistentListener> listeners;
        for (size_t i = 0; i < json.size(); ++i) {
            try {
                listeners.push_back(detail::ReadListener(json[i], context));
            } catch (const ContentError& error) {
                // Adds the position to the message: an error in the third entry starts with "[2]:
                // ".
                throw ContentError("[" + std::to_string(i) + "]: " + error.what());
            }
        }
        value.Persistent = std::move(listeners);
    }
    static void Copy(const SceneEvent<Args...>& source, SceneEvent<Args...>& destination,
                     const ObjectRemap& remap) {
        destination.Persistent = source.Persistent;
        for (PersistentListener& listener : destination.Persistent) {
            // Points the copied listener at whatever the remap gives for its target; an empty
            // target stays as copied.
            if (Object* target = listener.Target.Get()) listener.Target = remap.Map(target);
        }
    }
};

}  // namespace engine
