#include "engine/render/CameraView.h"

#include "engine/core/Transform.h"
#include "engine/graphics/Camera.h"

namespace engine {

CameraView CameraView::Of(const Camera& camera) {
    CameraView view;
    view.Source = &camera;
    view.View = camera.WorldToCameraMatrix();
    view.Projection = camera.ProjectionMatrix();
    view.ViewProjection = view.Projection * view.View;
    const Transform* transform = camera.GetTransform();
    view.Position = transform->Position();
    view.Right = transform->Right();
    view.Up = transform->Up();
    view.Forward = transform->Forward();
    // Rows of the combined matrix give the clip planes (left, right, bottom, top, near, far).
    const Matrix4 m = glm::transpose(view.ViewProjection);
    for (int i = 0; i < 3; ++i) {
        view.Planes[i * 2] = m[3] + m[i];
        view.Planes[i * 2 + 1] = m[3] - m[i];
    }
    return view;
}

bool CameraView::SphereVisible(const Vector3& centre, float radius) const {
    for (const Vector4& plane : Planes) {
        const float length = glm::length(Vector3(plane));
        if (glm::dot(Vector3(plane), centre) + plane.w < -radius * length) return false;
    }
    return true;
}

}  // namespace engine
