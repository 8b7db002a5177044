#pragma once

#include "engine/core/Vector.h"

namespace engine {

class Camera;

// One camera's matrices and placement for a frame, with the planes of its view volume for
// culling (each a normal pointing inwards and a distance, unnormalised).
struct CameraView {
    const Camera* Source = nullptr;
    Matrix4 View{1.0f};
    Matrix4 Projection{1.0f};
    Matrix4 ViewProjection{1.0f};
    Vector3 Position{0.0f};
    Vector3 Right{1.0f, 0.0f, 0.0f};
    Vector3 Up{0.0f, 1.0f, 0.0f};
    Vector3 Forward{0.0f, 0.0f, 1.0f};
    Vector4 Planes[6];
    // Screen pixels per metre one metre ahead (perspective views; 0 for orthographic ones, which
    // never count anything as too small).
    float PixelsAtOneMetre = 0.0f;

    static CameraView Of(const Camera& camera);
    // Replaces the matrices and the culling planes, keeping the source and placement.
    void SetMatrices(const Matrix4& worldToView, const Matrix4& projection);
    bool SphereVisible(const Vector3& centre, float radius) const;
    // Whether a sphere seen from here spans less than `pixels` in radius on the screen.
    bool SmallerThan(const Vector3& centre, float radius, float pixels) const;
    // Whether a sphere moved along `sweep` touches the view volume anywhere on its way: a caster
    // whose shadow, thrown along the light, can fall on something this view sees.
    bool SweptSphereVisible(const Vector3& centre, float radius, const Vector3& sweep) const;
};

}  // namespace engine
