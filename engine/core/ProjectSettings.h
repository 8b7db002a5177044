#pragma once

#include <array>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Vector.h"

namespace engine {

// A named input axis. Key axes move between -1 and 1 from their negative and positive keys;
// mouse axes report the pointer's movement this frame times the sensitivity. An axis may also
// read a game controller's stick or trigger: whichever of the two is pushed further counts.
struct InputAxisSettings {
    std::string Name;
    // "keys", "mouseX", "mouseY" or "mouseWheel".
    std::string Source = "keys";
    std::vector<std::string> NegativeKeys;
    std::vector<std::string> PositiveKeys;
    // Units per second the smoothed value falls back to 0 / moves towards the target.
    float Gravity = 3.0f;
    float Sensitivity = 3.0f;
    float DeadZone = 0.001f;
    // Jump to 0 when the opposite key is pressed.
    bool Snap = true;
    bool Invert = false;
    // "left x", "left y", "right x", "right y", "left trigger", "right trigger"; empty: none.
    std::string PadAxis;
    // The pad's reading is scaled by this (a look axis turns it into a rate).
    float PadSensitivity = 1.0f;
    // Sticks never rest exactly centred: readings up to this count as 0, the rest is rescaled.
    float PadDeadZone = 0.2f;
};

struct InputButtonSettings {
    std::string Name;
    // Key names such as "space", "left shift", "escape", "a", mouse buttons "mouse 0".."mouse 2",
    // or pad buttons "pad a", "pad start", "pad left shoulder", "pad up", ...
    std::vector<std::string> Keys;
    // A pad axis (names as for InputAxisSettings) that holds the button while it reads beyond
    // padThreshold: above it for a threshold of 0 or more, below it for a negative one.
    std::string PadAxis;
    float PadThreshold = 0.5f;
};

struct PhysicsSettings {
    Vector3 Gravity{0.0f, -9.81f, 0.0f};
    float FixedDeltaTime = 0.02f;
    // Bit j of row i set: layers i and j collide (and queries of layer i see layer j).
    std::array<uint32_t, 32> CollisionMatrix;

    PhysicsSettings() { CollisionMatrix.fill(0xFFFFFFFFu); }
    bool LayersCollide(int a, int b) const { return (CollisionMatrix[a & 31] >> (b & 31)) & 1u; }
    void SetLayersCollide(int a, int b, bool collide);
};

// Project-wide settings: the build list of scenes, tags, named layers, physics and input.
// Defaults are usable without a project file.
struct ProjectSettings {
    // Content paths of the scenes by build index.
    std::vector<std::string> Scenes;
    std::vector<std::string> Tags{"Untagged", "MainCamera", "Player"};
    std::array<std::string, 32> Layers{"Default", "TransparentFX", "Ignore Raycast", "", "Water", "UI"};
    PhysicsSettings Physics;
    std::vector<InputAxisSettings> Axes;
    std::vector<InputButtonSettings> Buttons;

    // -1 when no layer has this name.
    int LayerByName(std::string_view name) const;
    bool HasTag(std::string_view tag) const;
    // A mask with the bits of the named layers.
    uint32_t LayerMask(std::initializer_list<std::string_view> names) const;
};

}  // namespace engine
