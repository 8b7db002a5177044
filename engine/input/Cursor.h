#pragma once

namespace engine {

enum class CursorLockMode { None, Locked, Confined };

// The system cursor as the game wants it; the window applies it after each frame.
class Cursor {
public:
    static bool Visible() { return _visible; }
    static void SetVisible(bool visible) { _visible = visible; }
    static CursorLockMode LockState() { return _lockState; }
    static void SetLockState(CursorLockMode mode) { _lockState = mode; }

private:
    static bool _visible;
    static CursorLockMode _lockState;
};

}  // namespace engine
