#pragma once

#include <optional>
#include <string_view>

namespace engine {

// Keys and mouse buttons as game code and the input settings name them.
enum class KeyCode {
    None,
    A,
    B,
    C,
    D,
    E,
    F,
    G,
    H,
    I,
    J,
    K,
    L,
    M,
    N,
    O,
    P,
    Q,
    R,
    S,
    T,
    U,
    V,
    W,
    X,
    Y,
    Z,
    Alpha0,
    Alpha1,
    Alpha2,
    Alpha3,
    Alpha4,
    Alpha5,
    Alpha6,
    Alpha7,
    Alpha8,
    Alpha9,
    Space,
    Return,
    Escape,
    Tab,
    Backspace,
    LeftShift,
    RightShift,
    LeftControl,
    RightControl,
    LeftAlt,
    RightAlt,
    UpArrow,
    DownArrow,
    LeftArrow,
    RightArrow,
    F1,
    F2,
    F3,
    F4,
    F5,
    F6,
    F7,
    F8,
    F9,
    F10,
    F11,
    F12,
    Mouse0,
    Mouse1,
    Mouse2,
    // Game-controller buttons, in SDL's game-controller order; every connected pad drives them.
    PadA,
    PadB,
    PadX,
    PadY,
    PadBack,
    PadGuide,
    PadStart,
    PadLeftStick,
    PadRightStick,
    PadLeftShoulder,
    PadRightShoulder,
    PadUp,
    PadDown,
    PadLeft,
    PadRight,
    Count
};

inline constexpr int KEY_CODE_COUNT = static_cast<int>(KeyCode::Count);

// The settings' name of a key: "a", "1", "space", "left shift", "up", "f1", "mouse 0", ...
std::string_view KeyCodeName(KeyCode key);
// Inverse of KeyCodeName, case-insensitive; empty for names no key has.
std::optional<KeyCode> KeyCodeFromName(std::string_view name);
// Mouse button 0..2 as a key; throws std::out_of_range for other numbers.
KeyCode MouseButtonKey(int button);

inline constexpr int PAD_BUTTON_COUNT =
    static_cast<int>(KeyCode::PadRight) - static_cast<int>(KeyCode::PadA) + 1;
inline constexpr bool IsPadKey(KeyCode key) {
    return key >= KeyCode::PadA && key <= KeyCode::PadRight;
}
// Pad button 0..PAD_BUTTON_COUNT-1 (SDL's order) as a key; KeyCode::None outside that range.
KeyCode PadButtonKey(int button);

}  // namespace engine
