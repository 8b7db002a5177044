#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ray.h"
#include "engine/core/Vector.h"

namespace engine {

enum class CameraClearFlags { Colour, DepthOnly };

// A view into the world. Cameras draw in order of depth; each draws the layers in its culling
// mask. Screen points are in pixels from the bottom-left corner of the Screen.
class Camera : public Behaviour {
public:
    // Vertical, in degrees.
    float FieldOfView = 60.0f;
    bool Orthographic = false;
    // Half the view's height in world units when orthographic.
    float OrthographicSize = 5.0f;
    float NearClipPlane = 0.3f;
    float FarClipPlane = 1000.0f;
    float Depth = 0.0f;
    uint32_t CullingMask = 0xFFFFFFFFu;
    CameraClearFlags ClearFlags = CameraClearFlags::Colour;
    Color BackgroundColor{0.19f, 0.30f, 0.47f, 1.0f};

    void OnEnable() override;
    void OnDisable() override;

    // The first enabled camera on an active object tagged "MainCamera", or nullptr.
    static Camera* Main();
    // Enabled cameras on active objects, by ascending depth (ties in the order they were enabled).
    static std::vector<Camera*> AllByDepth();

    Matrix4 ProjectionMatrix() const;
    // World to view space; the view looks along +Z.
    Matrix4 WorldToCameraMatrix() const;
    bool DrawsLayer(int layer) const { return (CullingMask >> (layer & 31)) & 1u; }

    // From the near plane through the pixel.
    Ray ScreenPointToRay(Vector3 screenPoint) const;
    // Pixels, with z the distance in front of the camera along its forward axis.
    Vector3 WorldToScreenPoint(Vector3 worldPoint) const;

private:
    static std::vector<Camera*> _enabled;
};

}  // namespace engine
