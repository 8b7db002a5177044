#pragma once

#include <optional>
#include <string>

#include "engine/core/Vector.h"

// Carries the view across a scene reload: the main camera's root object (the player, or a free
// camera) gets back its world position and rotation, and the camera its local rotation, when the
// reloaded scene has a root of the same name. The reloaded objects have not started yet then, so
// controllers that take their angles at start go on from the kept view.
class ViewKeeper {
public:
    // Remembers the view of the main camera (or the first by depth); nothing without a camera.
    void Keep();
    // Puts the kept view back once; does nothing when nothing is kept.
    void Restore();

private:
    struct View {
        std::string Root;
        engine::Vector3 Position{0.0f};
        engine::Quaternion Rotation{1.0f, 0.0f, 0.0f, 0.0f};
        engine::Quaternion CameraRotation{1.0f, 0.0f, 0.0f, 0.0f};
    };
    std::optional<View> _view;
};
