/*
 * Captures a camera's placement and matrices and answers culling questions from them. The planes
 * come from the combined matrix, so the visibility tests need SetMatrices to have run. They may
 * keep a sphere just outside a corner of the volume.
 */
#include "engine/render/CameraView.h"

#include "engine/core/Screen.h"
#include "engine/core/Transform.h"
#include "engine/graphics/Camera.h"

namespace engine {

CameraView CameraView::Of(const Camera& camera) {
    CameraView view;
    view.Source = &camera;
    const Transform* transform = camera.GetTransform();
    view.Position = transform->Position();
    view.Right = transform->Right();
    view.Up = transform->Up();
    view.Forward = transform->Forward();
    view.SetMatrices(camera.WorldToCameraMatrix(), camera.ProjectionMatrix());
    // A 90 degree vertical view has [1][1] = 1, so a screen 1080 pixels high gives 540.
    if (!camera.Orthographic)
        view.PixelsAtOneMetre = view.Projection[1][1] * 0.5f * static_cast<float>(Screen::Height());
    return view;
}

void CameraView::SetMatrices(const Matrix4& worldToView, const Matrix4& projection) {
    View = worldToView;
    Projection = projection;
    ViewProjection = Projection * View;
    // Rows of the combined matrix give the clip planes (left, right, bottom, top, near, far).
    const Matrix4 m = glm::transpose(ViewProjection);
    for (int i = 0; i < 3; ++i) {
        // A point is inside while -w <= x <= w, so w + x >= 0 bounds the left and w - x >= 0 the
        // right; y and z work alike.
        Planes[i * 2] = m[3] + m[i];
        Planes[i * 2 + 1] = m[3] - m[i];
    }
}

bool CameraView::SphereVisible(const Vector3& centre, float radius) const {
    for (const Vector4& plane : Planes) {
        const float length = glm::length(Vector3(plane));
        // The plane is not normalised, so the radius is scaled by the normal's length instead.
        if (glm::dot(Vector3(plane), centre) + plane.w < -radius * length) return false;
    }
    return true;
}

bool CameraView::SmallerThan(const Vector3& centre, float radius, float pixels) const {
    return radius * PixelsAtOneMetre < pixels * glm::distance(centre, Position);
}

bool CameraView::SweptSphereVisible(const Vector3& centre, float radius, const Vector3& sweep) const {
    // The swept sphere is convex, so it misses the volume when both ends lie outside one plane.
    const Vector3 end = centre + sweep;
    for (const Vector4& plane : Planes) {
        const Vector3 normal(plane);
        const float reach = -radius * glm::length(normal);
        // Ends outside two different planes still count as visible, since the path between them
        // may cross the volume.
        if (glm::dot(normal, centre) + plane.w < reach && glm::dot(normal, end) + plane.w < reach)
            return false;
    }
    return true;
}

}  // namespace engine
