/*
 * Flips the object once along its x axis, then turns it toward the main camera on every update
 * that finds one.
 */
#include "player/LookAtCamera.h"

#include "engine/core/Transform.h"
#include "engine/graphics/Camera.h"

void LookAtCamera::OnEnable() {
    if (_mirrored) return;
    GetTransform()->SetLocalScale(engine::Vector3(-1.0f, 1.0f, 1.0f));
    _mirrored = true;
}

void LookAtCamera::Update() {
    if (const engine::Camera* camera = engine::Camera::Main())
        GetTransform()->LookAt(camera->GetTransform()->Position());
}
