#pragma once

#include <cstdint>
#include <type_traits>
#include <typeindex>

namespace Veltrum {

class GameSystem;
class IGameSystem;

enum class SystemCallback : uint32_t {
    OnGameStart = 1u << 0,
    OnStateEnter = 1u << 1,
    OnInit = 1u << 2,
    OnUpdate = 1u << 3,
    OnLateUpdate = 1u << 4,
    OnFixedUpdate = 1u << 5,
    OnCustomTick = 1u << 6,
    OnStateExit = 1u << 7,
    OnGameEnd = 1u << 8,
};

inline constexpr uint32_t ALL_SYSTEM_CALLBACKS = (1u << 9) - 1;

namespace detail {
using GameSystemCallback = void (GameSystem::*)();
}  // namespace detail

// Which callbacks a system class implements itself, decided at compile time: a callback counts
// when the class or one of its bases below GameSystem provides it. Classes that implement the
// interface without deriving from GameSystem provide all of them.
template <class T>
constexpr uint32_t OverriddenSystemCallbacks() {
    if constexpr (!std::is_base_of_v<GameSystem, T>) {
        return ALL_SYSTEM_CALLBACKS;
    } else {
        using detail::GameSystemCallback;
        uint32_t set = 0;
        auto add = [&set](bool own, SystemCallback callback) {
            if (own) set |= static_cast<uint32_t>(callback);
        };
        add(!std::is_same_v<decltype(&T::OnGameStart), GameSystemCallback>, SystemCallback::OnGameStart);
        add(!std::is_same_v<decltype(&T::OnStateEnter), GameSystemCallback>, SystemCallback::OnStateEnter);
        add(!std::is_same_v<decltype(&T::OnInit), GameSystemCallback>, SystemCallback::OnInit);
        add(!std::is_same_v<decltype(&T::OnUpdate), GameSystemCallback>, SystemCallback::OnUpdate);
        add(!std::is_same_v<decltype(&T::OnLateUpdate), GameSystemCallback>, SystemCallback::OnLateUpdate);
        add(!std::is_same_v<decltype(&T::OnFixedUpdate), GameSystemCallback>, SystemCallback::OnFixedUpdate);
        add(!std::is_same_v<decltype(&T::OnCustomTick), GameSystemCallback>, SystemCallback::OnCustomTick);
        add(!std::is_same_v<decltype(&T::OnStateExit), GameSystemCallback>, SystemCallback::OnStateExit);
        add(!std::is_same_v<decltype(&T::OnGameEnd), GameSystemCallback>, SystemCallback::OnGameEnd);
        return set;
    }
}

// The callback sets of the registered system classes, looked up by the object's concrete type.
class SystemCallbacks {
public:
    template <class T>
    static void Register() {
        Store(typeid(T), OverriddenSystemCallbacks<T>());
    }
    // Throws when the system's class was never registered.
    static uint32_t Of(const IGameSystem& system);
    static bool Overrides(const IGameSystem& system, SystemCallback callback) {
        return (Of(system) & static_cast<uint32_t>(callback)) != 0;
    }

private:
    static void Store(std::type_index type, uint32_t callbacks);
};

}  // namespace Veltrum
