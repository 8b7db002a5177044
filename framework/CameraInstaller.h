#pragma once

#include <utility>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Vector.h"
#include "engine/graphics/Camera.h"
#include "framework/Installer.h"

namespace Veltrum {

// Keeps the horizontal view of a reference resolution on any screen shape by adapting the
// cameras' vertical field of view.
class CameraInstaller : public Installer {
public:
    int Order() const override { return 1000; }
    void Process() override;
    void AddCamera(engine::Camera* camera, bool autoResize);
    void Resize();

    // The vertical angle (degrees) that shows, at `screenAspect`, what `vertical` shows at
    // `referenceAspect`.
    static float AdaptedFieldOfView(float vertical, float referenceAspect, float screenAspect);

    bool scaleFOV = false;
    bool allCameras = false;
    bool clampAspectRatio = false;
    std::vector<engine::Ref<engine::Camera>> cameras;
    engine::Vector2 targetResolution{0.0f, 0.0f};
    engine::Vector2 screenRatioClamp{0.0f, 1.0f};

private:
    static float InitialValue(const engine::Camera& camera);

    std::vector<std::pair<engine::Ref<engine::Camera>, float>> fovDictionary;
};

}  // namespace Veltrum
