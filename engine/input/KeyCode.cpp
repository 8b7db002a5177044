/*
 * Translates between key codes and the names that settings and content use, and turns mouse and
 * pad button numbers into keys. Both name lookups share one table indexed by the enumerator's
 * value, so the two directions agree. Several steps count on from a first enumerator, which makes
 * the order in KeyCode part of the contract.
 */
#include "engine/input/KeyCode.h"

#include <array>
#include <cctype>
#include <stdexcept>
#include <string>

namespace engine {
namespace {

// Letters, digits and function keys are filled by offset, so each of those runs must stay
// contiguous and in order in KeyCode. The other keys are listed one by one; a new key without an
// entry would keep an empty name.
std::array<std::string, KEY_CODE_COUNT> BuildNames() {
    std::array<std::string, KEY_CODE_COUNT> names;
    for (int i = 0; i < 26; ++i)
        names[static_cast<int>(KeyCode::A) + i] = std::string(1, static_cast<char>('a' + i));
    for (int i = 0; i < 10; ++i) {
        names[static_cast<int>(KeyCode::Alpha0) + i] = std::string(1, static_cast<char>('0' + i));
    }
    for (int i = 0; i < 12; ++i) names[static_cast<int>(KeyCode::F1) + i] = "f" + std::to_string(i + 1);
    const std::pair<KeyCode, const char*> named[] = {
        {KeyCode::None, "none"},
        {KeyCode::Space, "space"},
        {KeyCode::Return, "return"},
        {KeyCode::Escape, "escape"},
        {KeyCode::Tab, "tab"},
        {KeyCode::Backspace, "backspace"},
        {KeyCode::LeftShift, "left shift"},
        {KeyCode::RightShift, "right shift"},
        {KeyCode::LeftControl, "left ctrl"},
        {KeyCode::RightControl, "right ctrl"},
        {KeyCode::LeftAlt, "left alt"},
        {KeyCode::RightAlt, "right alt"},
        {KeyCode::UpArrow, "up"},
        {KeyCode::DownArrow, "down"},
        {KeyCode::LeftArrow, "left"},
        {KeyCode::RightArrow, "right"},
        {KeyCode::Mouse0, "mouse 0"},
        {KeyCode::Mouse1, "mouse 1"},
        {KeyCode::Mouse2, "mouse 2"},
        {KeyCode::PadA, "pad a"},
        {KeyCode::PadB, "pad b"},
        {KeyCode::PadX, "pad x"},
        {KeyCode::PadY, "pad y"},
        {KeyCode::PadBack, "pad back"},
        {KeyCode::PadGuide, "pad guide"},
        {KeyCode::PadStart, "pad start"},
        {KeyCode::PadLeftStick, "pad left stick"},
        {KeyCode::PadRightStick, "pad right stick"},
        {KeyCode::PadLeftShoulder, "pad left shoulder"},
        {KeyCode::PadRightShoulder, "pad right shoulder"},
        {KeyCode::PadUp, "pad up"},
        {KeyCode::PadDown, "pad down"},
        {KeyCode::PadLeft, "pad left"},
        {KeyCode::PadRight, "pad right"},
    };
    for (const auto& [key, name] : named) names[static_cast<int>(key)] = name;
    return names;
}

const std::array<std::string, KEY_CODE_COUNT>& Names() {
    // Built on the first call and kept until the program ends, so the views KeyCodeName returns
    // stay valid.
    static const std::array<std::string, KEY_CODE_COUNT> NAMES = BuildNames();
    return NAMES;
}

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        // The cast matters: std::tolower is undefined for negative values, which a plain char can
        // hold for text outside ASCII.
        if (std::tolower(static_cast<unsigned char>(a[i])) !=
            std::tolower(static_cast<unsigned char>(b[i]))) {
            return false;
        }
    }
    return true;
}

}  // namespace

std::string_view KeyCodeName(KeyCode key) {
    const int index = static_cast<int>(key);
    // Count and values cast from stray numbers end up here and share the name of None.
    if (index < 0 || index >= KEY_CODE_COUNT) return "none";
    return Names()[index];
}

std::optional<KeyCode> KeyCodeFromName(std::string_view name) {
    const auto& names = Names();
    for (int i = 0; i < KEY_CODE_COUNT; ++i) {
        if (EqualsIgnoringCase(names[i], name)) return static_cast<KeyCode>(i);
    }
    // An extra spelling accepted on input only; KeyCodeName still answers "return".
    if (EqualsIgnoringCase(name, "enter")) return KeyCode::Return;
    return std::nullopt;
}

KeyCode MouseButtonKey(int button) {
    if (button < 0 || button > 2) {
        throw std::out_of_range("mouse button " + std::to_string(button) + " does not exist (0..2)");
    }
    return static_cast<KeyCode>(static_cast<int>(KeyCode::Mouse0) + button);
}

KeyCode PadButtonKey(int button) {
    // None is harmless to pass on, since InputState ignores it when pressed or released. Within
    // the range the number is an offset from PadA, so 3 gives PadY.
    if (button < 0 || button >= PAD_BUTTON_COUNT) return KeyCode::None;
    return static_cast<KeyCode>(static_cast<int>(KeyCode::PadA) + button);
}

}  // namespace engine
