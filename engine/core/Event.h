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
        listener.call = [owner, method](Args... args) { (owner->*method)(args...); };
        Add(std::move(listener));
    }

    // Removes the most recently added listener with this owner and method.
    template <class C>
    bool RemoveListener(C* owner, void (C::*method)(Args...)) {
        const Listener probe = Make(owner, method);
        // The probe's own handle on the owner's token goes with the probe.
        return RemoveLast([&](const Listener& l) {
            return l.owner == probe.owner && l.methodSize == probe.methodSize &&
                   std::memcmp(l.method.data(), probe.method.data(), probe.methodSize) == 0;
        });
    }

    template <class F, class = std::enable_if_t<std::is_invocable_v<F, Args...>>>
    ListenerId AddListener(F&& call) {
        Listener listener;
        listener.id = ++_nextId;
        listener.call = std::forward<F>(call);
        Add(std::move(listener));
        return _nextId;
    }

    bool RemoveListener(ListenerId id) {
        return RemoveLast([id](const Listener& l) { return l.id == id; });
    }

    void RemoveAllListeners() { Writable().clear(); }

    void Raise(Args... args) const {
        if (!_listeners || _listeners->empty()) return;
        const std::shared_ptr<std::vector<Listener>> snapshot = _listeners;
        for (const Listener& listener : *snapshot) {
            if (listener.token && !listener.token->target) continue;
            listener.call(args...);
        }
    }
    void operator()(Args... args) const { Raise(args...); }

    int Count() const { return _listeners ? static_cast<int>(_listeners->size()) : 0; }

private:
    struct Listener {
        const void* owner = nullptr;
        LifeToken* token = nullptr;
        std::array<unsigned char, 24> method{};
        size_t methodSize = 0;
        ListenerId id = 0;
        std::function<void(Args...)> call;

        Listener() = default;
        Listener(const Listener& other)
            : owner(other.owner),
              token(other.token),
              method(other.method),
              methodSize(other.methodSize),
              id(other.id),
              call(other.call) {
            LifeToken::Retain(token);
        }
        Listener(Listener&& other) noexcept
            : owner(other.owner),
              token(std::exchange(other.token, nullptr)),
              method(other.method),
              methodSize(other.methodSize),
              id(other.id),
              call(std::move(other.call)) {}
        Listener& operator=(Listener&& other) noexcept {
            if (this != &other) {
                LifeToken::Release(token);
                owner = other.owner;
                token = std::exchange(other.token, nullptr);
                method = other.method;
                methodSize = other.methodSize;
                id = other.id;
                call = std::move(other.call);
            }
            return *this;
        }
        Listener& operator=(const Listener&) = delete;
        ~Listener() { LifeToken::Release(token); }
    };

    template <class C>
    static Listener Make(C* owner, void (C::*method)(Args...)) {
        static_assert(sizeof(method) <= 24, "member function pointer too large");
        Listener listener;
        listener.owner = owner;
        if constexpr (std::is_base_of_v<Object, C>) {
            listener.token = TokenOf(owner);
            LifeToken::Retain(listener.token);
        }
        std::memcpy(listener.method.data(), &method, sizeof(method));
        listener.methodSize = sizeof(method);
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
