#pragma once

#include <array>
#include <span>

#include "engine/core/Vector.h"

namespace engine {

class Light;
struct CameraView;

// The lights one camera's meshes are lit by: the brightest directional light and the point
// lights that matter most to the viewer, those reaching it first, then the nearest.
struct LightSetup {
    static constexpr int MAX_POINT_LIGHTS = 8;

    struct Point {
        Vector3 Position{0.0f};
        float Range = 0.0f;
        Vector3 Colour{0.0f};
    };

    // The direction the sun's light travels, and its colour times intensity (zero without one).
    Vector3 SunDirection{0.0f, -1.0f, 0.0f};
    Vector3 SunColour{0.0f};
    std::array<Point, MAX_POINT_LIGHTS> Points{};
    int PointCount = 0;

    // With a `view`, point lights whose reach it does not see are left out: they would light none
    // of its pixels yet cost each of them.
    static LightSetup Choose(std::span<const Light* const> lights, const Vector3& viewer,
                             const CameraView* view = nullptr);
};

}  // namespace engine
