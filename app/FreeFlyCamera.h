#pragma once

#include <optional>

#include "engine/core/Behaviour.h"
#include "engine/input/KeyCode.h"
#include "engine/physics/Bounds.h"

namespace engine {
class InputSystem;
}

// Flies the viewer's camera: W/A/S/D move, Q/E go down and up, shift speeds up, and the mouse
// turns the view while the right button is held. Works in real time, so a frozen scene can
// still be looked around. The camera stays inside the level (its solid colliders and the start
// point, with a margin) until N toggles noclip; Esc quits the viewer.
class FreeFlyCamera : public engine::Behaviour {
public:
    float Speed = 6.0f;
    float FastFactor = 3.0f;
    // Degrees per pixel of mouse movement.
    float LookSensitivity = 0.15f;
    // How far beyond the level's solids the camera may go, sideways and below / above.
    float SideMargin = 2.0f;
    float HeightMargin = 12.0f;
    bool Noclip = false;

    void Start() override;
    void Update() override;

    // Reads keys and mouse from this input system instead of the current one (a replay's window
    // flies on the person's input while the recording drives the game).
    void ReadInputFrom(const engine::InputSystem* input) { _input = input; }

    // Where the camera may fly without noclip; nothing when the scene has no solids.
    const std::optional<engine::Bounds>& LevelBounds() const { return _bounds; }

private:
    void FindLevelBounds();
    void Look();
    void Move();

    bool Key(engine::KeyCode key) const;
    bool KeyDown(engine::KeyCode key) const;
    engine::Vector2 MouseDelta() const;

    const engine::InputSystem* _input = nullptr;
    std::optional<engine::Bounds> _bounds;
    float _yaw = 0.0f;
    float _pitch = 0.0f;
};
