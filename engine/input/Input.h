#pragma once

#include <span>
#include <string_view>

#include "engine/core/Vector.h"
#include "engine/input/KeyCode.h"
#include "engine/input/PadAxis.h"
#include "engine/input/Touch.h"

namespace engine {

// What game code reads about the player's devices this frame, through the current InputSystem
// (a std::logic_error when there is none). Screen positions are pixels, origin bottom left.
class Input {
public:
    // Smoothed: key axes ramp by the axis' sensitivity and gravity; mouse axes are the movement
    // this frame times the sensitivity. Unknown names throw std::invalid_argument.
    static float GetAxis(std::string_view name);
    // Unsmoothed: -1, 0 or 1 for key axes, the movement for mouse axes.
    static float GetAxisRaw(std::string_view name);
    static bool GetButton(std::string_view name);
    static bool GetButtonDown(std::string_view name);
    static bool GetButtonUp(std::string_view name);

    static bool GetKey(KeyCode key);
    static bool GetKeyDown(KeyCode key);
    static bool GetKeyUp(KeyCode key);
    // Buttons 0 (left), 1 (right), 2 (middle); others throw std::out_of_range.
    static bool GetMouseButton(int button);
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButtonUp(int button);

    static Vector2 MousePosition();
    static Vector2 MouseDelta();
    static Vector2 MouseScrollDelta();

    static int TouchCount();
    // Fingers in the order they went down; an index outside 0..TouchCount()-1 throws
    // std::out_of_range.
    static Touch GetTouch(int index);
    static std::span<const Touch> Touches();

    // Game controllers plugged in, and their stick or trigger reading (pad keys are KeyCodes).
    static int PadCount();
    static float GetPadAxis(PadAxis axis);
};

}  // namespace engine
