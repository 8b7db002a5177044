#pragma once

#include <stdexcept>
#include <string>
#include <type_traits>

#include "engine/core/LifeToken.h"

namespace engine {

class Object;

// The control block of an object, for handles that only see the declaration.
LifeToken* TokenOf(const Object* object);

// Thrown when code follows a reference whose target has been destroyed or was never set.
class EmptyReferenceError : public std::logic_error {
public:
    explicit EmptyReferenceError(const std::string& what) : std::logic_error(what) {}
};

// Weak handle to an object or a component. Reads as empty once the target is destroyed;
// testing and following it are O(1). Following an empty one throws EmptyReferenceError.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) { Reset(target); }
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& other) {
        Reset(other.Get());
    }
    Ref(const Ref& other) : _token(other._token), _target(other._target) { LifeToken::Retain(_token); }
    Ref(Ref&& other) noexcept : _token(other._token), _target(other._target) {
        other._token = nullptr;
        other._target = nullptr;
    }
    Ref& operator=(const Ref& other) {
        if (this != &other) {
            LifeToken::Retain(other._token);
            LifeToken::Release(_token);
            _token = other._token;
            _target = other._target;
        }
        return *this;
    }
    Ref& operator=(Ref&& other) noexcept {
        if (this != &other) {
            LifeToken::Release(_token);
            _token = other._token;
            _target = other._target;
            other._token = nullptr;
            other._target = nullptr;
        }
        return *this;
    }
    Ref& operator=(T* target) {
        Reset(target);
        return *this;
    }
    ~Ref() { LifeToken::Release(_token); }

    // The target, or nullptr when empty.
    T* Get() const { return _token && _token->Target ? _target : nullptr; }
    bool IsEmpty() const { return Get() == nullptr; }
    explicit operator bool() const { return Get() != nullptr; }

    T& operator*() const { return Follow(); }
    T* operator->() const { return &Follow(); }

    friend bool operator==(const Ref& a, const Ref& b) { return a.Get() == b.Get(); }
    friend bool operator==(const Ref& a, const T* b) { return a.Get() == b; }
    friend bool operator==(const Ref& a, std::nullptr_t) { return a.Get() == nullptr; }

private:
    void Reset(T* target) {
        LifeToken* token = target ? TokenOf(target) : nullptr;
        LifeToken::Retain(token);
        LifeToken::Release(_token);
        _token = token;
        _target = target;
    }
    T& Follow() const {
        T* target = Get();
        if (!target) throw EmptyReferenceError("followed an empty reference");
        return *target;
    }

    LifeToken* _token = nullptr;
    T* _target = nullptr;
};

}  // namespace engine
