#pragma once

#include <array>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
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
// raise does nothing. Adding and removing during a raise affects only later raises, and a
// steady raise allocates nothing.
template <class... Args>
class Event {
public:
    Event() = default;
    Event(const Event&) = delete;
    Event& operator=(const Event&) = delete;
    ~Event() = default;

    template <class C>
    void AddListener(C* owner, void (C::*method)(Args...)) {
        Listener listener = Make(owner, method);
        listener.Call = [owner, method](Args... args) { (owner->*method)(args...); };
        Add(std::move(listener));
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

    void RemoveAllListeners() { Writable().clear(); }

    void Raise(Args... args) const {
        if (!_listeners || _listeners->empty()) return;
        const std::shared_ptr<std::vector<Listener>> snapshot = _listeners;
        for (const Listener& listener : *snapshot) {
            if (listener.Token && !listener.Token->Target) continue;
            listener.Call(args...);
        }
    }
    void operator()(Args... args) const { Raise(args...); }

    int Count() const { return _listeners ? static_cast<int>(_listeners->size()) : 0; }

private:
    struct Listener {
        const void* Owner = nullptr;
        LifeToken* Token = nullptr;
        std::array<unsigned char, 24> Method{};
        size_t MethodSize = 0;
        ListenerId Id = 0;
        std::function<void(Args...)> Call;

        Listener() = default;
        Listener(const Listener& other)
            : Owner(other.Owner),
              Token(other.Token),
              Method(other.Method),
              MethodSize(other.MethodSize),
              Id(other.Id),
              Call(other.Call) {
            LifeToken::Retain(Token);
        }
        Listener(Listener&& other) noexcept
            : Owner(other.Owner),
              Token(std::exchange(other.Token, nullptr)),
              Method(other.Method),
              MethodSize(other.MethodSize),
              Id(other.Id),
              Call(std::move(other.Call)) {}
        Listener& operator=(Listener&& other) noexcept {
            if (this != &other) {
                LifeToken::Release(Token);
                Owner = other.Owner;
                Token = std::exchange(other.Token, nullptr);
                Method = other.Method;
                MethodSize = other.MethodSize;
                Id = other.Id;
                Call = std::move(other.Call);
            }
            return *this;
        }
        Listener& operator=(const Listener&) = delete;
        ~Listener() { LifeToken::Release(Token); }
    };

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
        return listener;
    }

    // A raise in progress holds the current list; changes then go to a fresh copy.
    std::vector<Listener>& Writable() {
        if (!_listeners) {
            _listeners = std::make_shared<std::vector<Listener>>();
        } else if (_listeners.use_count() > 1) {
            _listeners = std::make_shared<std::vector<Listener>>(*_listeners);
        }
        return *_listeners;
    }

    void Add(Listener listener) { Writable().push_back(std::move(listener)); }

    template <class Match>
    bool RemoveLast(Match&& match) {
        if (!_listeners) return false;
        for (size_t i = _listeners->size(); i-- > 0;) {
            if (!match((*_listeners)[i])) continue;
            std::vector<Listener>& list = Writable();
            list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
            return true;
        }
        return false;
    }

    std::shared_ptr<std::vector<Listener>> _listeners;
    ListenerId _nextId = 0;
};

}  // namespace engine
