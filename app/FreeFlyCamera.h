#pragma once

#include "engine/core/Behaviour.h"

// Flies the viewer's camera: W/A/S/D move, Q/E go down and up, shift speeds up, and the mouse
// turns the view while the right button is held. Works in real time, so a frozen scene can
// still be looked around.
class FreeFlyCamera : public engine::Behaviour {
public:
    float Speed = 6.0f;
    float FastFactor = 3.0f;
    // Degrees per pixel of mouse movement.
    float LookSensitivity = 0.15f;

    void Start() override;
    void Update() override;

private:
    void Look();
    void Move();

    float _yaw = 0.0f;
    float _pitch = 0.0f;
};
