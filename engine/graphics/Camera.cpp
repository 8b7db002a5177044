/*
 * Keeps a shared list of enabled cameras and turns a camera's settings and transform into
 * matrices, rays and screen points. OnEnable and OnDisable maintain the list that Main and
 * AllByDepth read. Both point conversions use the same projection and view matrices, so they agree
 * with each other.
 */
#include "engine/graphics/Camera.h"

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Screen.h"

namespace engine {

std::vector<Camera*> Camera::_enabled;

void Camera::OnEnable() {
    _enabled.push_back(this);
}

void Camera::OnDisable() {
    std::erase(_enabled, this);
}

Camera* Camera::Main() {
    for (Camera* camera : _enabled) {
        if (camera->GetGameObject()->CompareTag("MainCamera")) return camera;
    }
    return nullptr;
}

std::vector<Camera*> Camera::AllByDepth() {
    // Sorts a copy, since Main searches the shared list in the order the cameras were enabled.
    std::vector<Camera*> cameras = _enabled;
    std::stable_sort(cameras.begin(), cameras.end(),
                     [](const Camera* a, const Camera* b) { return a->Depth < b->Depth; });
    return cameras;
}

Matrix4 Camera::ProjectionMatrix() const {
    const float aspect = Screen::Aspect();
    if (Orthographic) {
        const float half = OrthographicSize;
        return glm::orthoLH_NO(-half * aspect, half * aspect, -half, half, NearClipPlane, FarClipPlane);
    }
    return glm::perspectiveLH_NO(FieldOfView * Math::DEG_TO_RAD, aspect, NearClipPlane, FarClipPlane);
}

Matrix4 Camera::WorldToCameraMatrix() const {
    const Transform* transform = GetTransform();
    // Scale is left out, so a scaled object does not stretch its camera's view.
    const Matrix4 cameraToWorld =
        glm::translate(Matrix4(1.0f), transform->Position()) * glm::mat4_cast(transform->Rotation());
    return glm::inverse(cameraToWorld);
}

Ray Camera::ScreenPointToRay(Vector3 screenPoint) const {
    const Matrix4 inverse = glm::inverse(ProjectionMatrix() * WorldToCameraMatrix());
    // Pixels become -1..1: on a screen 800 wide, x 200 gives 2 * 200 / 800 - 1 = -0.5. The point's
    // z is not read.
    const float x = 2.0f * screenPoint.x / static_cast<float>(Screen::Width()) - 1.0f;
    const float y = 2.0f * screenPoint.y / static_cast<float>(Screen::Height()) - 1.0f;
    const Vector4 nearPoint = inverse * Vector4(x, y, -1.0f, 1.0f);
    const Vector4 farPoint = inverse * Vector4(x, y, 1.0f, 1.0f);
    const Vector3 from = Vector3(nearPoint) / nearPoint.w;
    const Vector3 to = Vector3(farPoint) / farPoint.w;
    return {from, Math::Normalize(to - from)};
}

Vector3 Camera::WorldToScreenPoint(Vector3 worldPoint) const {
    const Vector4 view = WorldToCameraMatrix() * Vector4(worldPoint, 1.0f);
    const Vector4 clip = ProjectionMatrix() * view;
    // In perspective w is the view depth, so a point in the camera's own plane would divide by
    // zero. Behind the camera w is negative and x and y come out mirrored, so check that z is
    // positive before using them.
    const float w = std::abs(clip.w) > 1e-6f ? clip.w : 1e-6f;
    return {(clip.x / w + 1.0f) * 0.5f * static_cast<float>(Screen::Width()),
            (clip.y / w + 1.0f) * 0.5f * static_cast<float>(Screen::Height()), view.z};
}

}  // namespace engine
