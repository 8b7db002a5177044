#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <functional>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/LifeToken.h"
#include "engine/core/Object.h"

namespace engine {

// Identifies a listener added as a plain callable, for removal.
using ListenerId = uint64_t;

// An observer list. Raising calls, in the order they were added, the listeners present when the
// raise began; listeners that belong to a destroyed object are skipped. Without listeners a
// raise does nothing. Adding and removing during a raise affects only later raises; an event
// destroyed by one of its listeners calls no more. The list keeps its room, so steady raising,
// adding and removing allocate nothing once it has grown.
template <class... Args>
class Event {
public:
    Event() = default;
    Event(const Event&) = delete;
    Event& operator=(const Event&) = delete;
    // Raises in progress stop after the listener being called, which stays alive until the
    // outermost of them returns.
    ~Event() {
        RaiseScope* outermost = nullptr;
        for (RaiseScope* scope = _innermost; scope; scope = scope->Outer) {
            scope->Destroyed = true;
            outermost = scope;
        }
        if (!outermost) return;
        outermost->Kept = std::move(_listeners);
        outermost->KeptOutgrown = std::move(_outgrown);
    }

    // Called through the owner and method kept in the listener: no callable to store.
    template <class C>
    void AddListener(C* owner, void (C::*method)(Args...)) {
        Add(Make(owner, method));
    }

    // Removes the most recently added listener with this owner and method.
    template <class C>
    bool RemoveListener(C* owner, void (C::*method)(Args...)) {
        const Listener probe = Make(owner, method);
        // The probe's own handle on the owner's token goes with the probe.
        return RemoveLast([&](const Listener& l) {
            return l.Owner == probe.Owner && l.MethodSize == probe.MethodSize &&
                   std::memcmp(l.Method.data(), probe.Method.data(), probe.MethodSize) == 0;
        });
    }

    template <class F, class = std::enable_if_t<std::is_invocable_v<F, Args...>>>
    ListenerId AddListener(F&& call) {
        Listener listener;
        listener.Id = ++_nextId;
        listener.Call = std::forward<F>(call);
        Add(std::move(listener));
        return _nextId;
    }

    bool RemoveListener(ListenerId id) {
        return RemoveLast([id](const Listener& l) { return l.Id == id; });
    }

    void RemoveAllListeners() {
        if (_raising == 0) {
            _listeners.clear();
            return;
        }
        for (Listener& listener : _listeners) MarkRemoved(listener);
    }

    void Raise(Args... args) const {
        if (_listeners.empty()) return;
        RaiseScope scope(*this);
        const uint64_t began = _changes;
        const size_t present = _listeners.size();
        // By index: a listener added here may move the list (the old room stays until the
        // outermost raise ends, so the listener being called is never moved from under it).
        for (size_t i = 0; i < present; ++i) {
            const Listener& listener = _listeners[i];
            if (listener.Removed != 0 && listener.Removed <= began) continue;
            if (listener.Token && !listener.Token->Target) continue;
            if (listener.Invoke) {
                listener.Invoke(listener, args...);
            } else {
                listener.Call(args...);
            }
            if (scope.Destroyed) return;
        }
    }
    void operator()(Args... args) const { Raise(args...); }

    int Count() const { return static_cast<int>(_listeners.size() - _pendingRemovals); }

private:
    struct Listener {
        const void* Owner = nullptr;
        LifeToken* Token = nullptr;
        std::array<unsigned char, 24> Method{};
        size_t MethodSize = 0;
        ListenerId Id = 0;
        // The change count at which a raise in progress saw it removed; 0 while it is listed.
        uint64_t Removed = 0;
        void (*Invoke)(const Listener&, Args...) = nullptr;
        std::function<void(Args...)> Call;

        Listener() = default;
        Listener(const Listener& other)
            : Owner(other.Owner),
              Token(other.Token),
              Method(other.Method),
              MethodSize(other.MethodSize),
              Id(other.Id),
              Removed(other.Removed),
              Invoke(other.Invoke),
              Call(other.Call) {
            LifeToken::Retain(Token);
        }
        Listener(Listener&& other) noexcept
            : Owner(other.Owner),
              Token(std::exchange(other.Token, nullptr)),
              Method(other.Method),
              MethodSize(other.MethodSize),
              Id(other.Id),
              Removed(other.Removed),
              Invoke(other.Invoke),
              Call(std::move(other.Call)) {}
        Listener& operator=(Listener&& other) noexcept {
            if (this != &other) {
                LifeToken::Release(Token);
                Owner = other.Owner;
                Token = std::exchange(other.Token, nullptr);
                Method = other.Method;
                MethodSize = other.MethodSize;
                Id = other.Id;
                Removed = other.Removed;
                Invoke = other.Invoke;
                Call = std::move(other.Call);
            }
            return *this;
        }
        Listener& operator=(const Listener&) = delete;
        ~Listener() { LifeToken::Release(Token); }
    };

    // A raise in progress, innermost first in a chain. The outermost one, ending, drops what was
    // removed meanwhile and the room the list outgrew.
    struct RaiseScope {
        explicit RaiseScope(const Event& event) : Owner(event), Outer(event._innermost) {
            ++Owner._raising;
            Owner._innermost = this;
        }
        RaiseScope(const RaiseScope&) = delete;
        RaiseScope& operator=(const RaiseScope&) = delete;
        ~RaiseScope() {
            if (Destroyed) return;
            Owner._innermost = Outer;
            if (--Owner._raising == 0) Owner.Settle();
        }

        const Event& Owner;
        RaiseScope* Outer;
        bool Destroyed = false;
        // The lists of an event destroyed during the raise, freed when the outermost one ends.
        std::vector<Listener> Kept;
        std::vector<std::vector<Listener>> KeptOutgrown;
    };

    template <class C>
    static void CallMember(const Listener& listener, Args... args) {
        void (C::*method)(Args...) = nullptr;
        std::memcpy(&method, listener.Method.data(), sizeof(method));
        (static_cast<C*>(const_cast<void*>(listener.Owner))->*method)(args...);
    }

    template <class C>
    static Listener Make(C* owner, void (C::*method)(Args...)) {
        static_assert(sizeof(method) <= 24, "member function pointer too large");
        Listener listener;
        listener.Owner = owner;
        if constexpr (std::is_base_of_v<Object, C>) {
            listener.Token = TokenOf(owner);
            LifeToken::Retain(listener.Token);
        }
        std::memcpy(listener.Method.data(), &method, sizeof(method));
        listener.MethodSize = sizeof(method);
        listener.Invoke = &CallMember<C>;
        return listener;
    }

    void Add(Listener listener) {
        if (_raising > 0 && _listeners.size() == _listeners.capacity()) {
            // A raise may be calling into the current room: copy into a larger one and keep the
            // old until the raise ends.
            std::vector<Listener> grown;
            grown.reserve(std::max<size_t>(4, _listeners.capacity() * 2));
            for (const Listener& kept : _listeners) grown.push_back(kept);
            _outgrown.push_back(std::move(_listeners));
            _listeners = std::move(grown);
        }
        _listeners.push_back(std::move(listener));
    }

    void MarkRemoved(Listener& listener) {
        if (listener.Removed != 0) return;
        listener.Removed = ++_changes;
        ++_pendingRemovals;
    }

    template <class Match>
    bool RemoveLast(Match&& match) {
        for (size_t i = _listeners.size(); i-- > 0;) {
            Listener& listener = _listeners[i];
            if (listener.Removed != 0 || !match(listener)) continue;
            if (_raising > 0) {
                MarkRemoved(listener);
            } else {
                _listeners.erase(_listeners.begin() + static_cast<std::ptrdiff_t>(i));
            }
            return true;
        }
        return false;
    }

    void Settle() const {
        if (_pendingRemovals > 0) {
            std::erase_if(_listeners, [](const Listener& l) { return l.Removed != 0; });
            _pendingRemovals = 0;
        }
        _outgrown.clear();
    }

    // Mutable for the raise's bookkeeping: a raise changes nothing a caller can see.
    mutable std::vector<Listener> _listeners;
    mutable std::vector<std::vector<Listener>> _outgrown;
    mutable size_t _pendingRemovals = 0;
    mutable int _raising = 0;
    mutable RaiseScope* _innermost = nullptr;
    uint64_t _changes = 0;
    ListenerId _nextId = 0;
};

}  // namespace engine
