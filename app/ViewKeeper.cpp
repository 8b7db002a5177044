/*
 * Takes the view from whichever camera ViewCamera picks and gives it back later through the same
 * choice. Keep replaces or clears the stored view, and Restore uses it up, so each Restore needs a
 * Keep before it.
 */
#include "app/ViewKeeper.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/graphics/Camera.h"

namespace {
engine::Camera* ViewCamera() {
    if (engine::Camera* main = engine::Camera::Main()) return main;
    const auto cameras = engine::Camera::AllByDepth();
    return cameras.empty() ? nullptr : cameras.front();
}
}  // namespace

void ViewKeeper::Keep() {
    engine::Camera* camera = ViewCamera();
    if (!camera) {
        _view.reset();
        return;
    }
    engine::Transform* eye = camera->GetTransform();
    engine::Transform* root = eye->Root();
    _view = View{root->GetGameObject()->GetName(), root->Position(), root->Rotation(), eye->LocalRotation()};
}

void ViewKeeper::Restore() {
    if (!_view) return;
    // Emptied before the checks below, so a missing camera or another root name drops the view for
    // good.
    const View view = *_view;
    _view.reset();
    engine::Camera* camera = ViewCamera();
    if (!camera) return;
    engine::Transform* eye = camera->GetTransform();
    engine::Transform* root = eye->Root();
    if (root->GetGameObject()->GetName() != view.Root) return;
    root->SetPosition(view.Position);
    root->SetRotation(view.Rotation);
    if (eye != root) eye->SetLocalRotation(view.CameraRotation);
}
