#include "kit/FollowCamera.h"

#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/core/Transform.h"
#include "engine/graphics/Camera.h"
#include "kit/Settings.h"

namespace Tessivar {

void FollowCamera::Awake() {
    if (engine::Camera* camera = engine::Camera::Main()) _camera = camera->GetTransform();
}

// A camera later in the scene is switched on after this object's creation; it is looked for once
// more before the object's first frame.
void FollowCamera::Start() {
    if (_camera) return;
    if (engine::Camera* camera = engine::Camera::Main()) {
        _camera = camera->GetTransform();
        return;
    }
    if (Settings::Load().ShowWarnings)
        engine::Log::Error("FollowCamera: can't find camera. Are you sure the camera has a MainCamera tag?");
}

void FollowCamera::LateUpdate() {
    if (const engine::Transform* camera = _camera.Get())
        GetTransform()->SetRotation(engine::Math::LookRotation(camera->Forward(), engine::VECTOR_UP));
}

}  // namespace Tessivar
