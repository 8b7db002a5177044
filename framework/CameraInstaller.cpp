/*
 * Fits camera views to the shape of the screen, working from a starting value recorded for each
 * camera. Process fills fovDictionary with the chosen cameras and their values, AddCamera appends
 * one more, and Resize writes an adapted value to each live camera. Resize leaves the recorded
 * values alone, so calling it again after a screen change starts from the same numbers and does
 * not compound.
 */
#include "framework/CameraInstaller.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/core/Screen.h"

namespace Veltrum {

float CameraInstaller::InitialValue(const engine::Camera& camera) {
    return camera.Orthographic ? camera.OrthographicSize : camera.FieldOfView;
}

void CameraInstaller::Process() {
    if (!scaleFOV) return;
    std::vector<engine::Ref<engine::Camera>> chosen = cameras;
    if (allCameras) {
        chosen.clear();
        for (engine::Camera* camera : engine::Engine::Current().FindObjectsOfType<engine::Camera>()) {
            chosen.emplace_back(camera);
        }
    }
    // Starting values are read afresh here, so the cameras must still hold their unadapted views.
    // Cameras added earlier through AddCamera are dropped unless they are among the chosen ones.
    fovDictionary.clear();
    for (const auto& camera : chosen) {
        if (camera) fovDictionary.emplace_back(camera, InitialValue(*camera));
    }
    Resize();
}

void CameraInstaller::AddCamera(engine::Camera* camera, bool autoResize) {
    if (!scaleFOV || !camera) return;
    // A second entry would record an already adapted view as a starting value, and Resize would
    // write two results to one camera.
    for (const auto& [known, value] : fovDictionary) {
        if (known.Get() == camera) {
            engine::Log::Info("Camera was already added");
            return;
        }
    }
    fovDictionary.emplace_back(camera, InitialValue(*camera));
    if (autoResize) Resize();
}

// Goes through the horizontal angle: 60 degrees at 16:9 is about 91.5 degrees across, which at 4:3
// takes about 75.2 degrees vertically. Equal aspects give the input back.
float CameraInstaller::AdaptedFieldOfView(float vertical, float referenceAspect, float screenAspect) {
    const float horizontal =
        2.0f * std::atan(std::tan(vertical * engine::Math::DEG_TO_RAD / 2.0f) * referenceAspect);
    return 2.0f * std::atan(std::tan(horizontal / 2.0f) / screenAspect) * engine::Math::RAD_TO_DEG;
}

void CameraInstaller::Resize() {
    if (!scaleFOV) {
        engine::Log::Info("Resize is disabled in Installer's settings");
        return;
    }
    const float width = static_cast<float>(engine::Screen::Width());
    const float height = static_cast<float>(engine::Screen::Height());
    // A side of zero has no aspect ratio; dividing by it would give the cameras no view at all.
    if (!(width > 0.0f && height > 0.0f)) {
        engine::Log::Warning(engine::Format(
            "The screen size {0}x{1} has no aspect ratio; the cameras keep their view", width, height));
        return;
    }
    if (!(targetResolution.x > 0.0f && targetResolution.y > 0.0f)) {
        engine::Log::Warning(
            engine::Format("targetResolution {0}x{1} has no aspect ratio; the cameras keep their view",
                           targetResolution.x, targetResolution.y));
        return;
    }
    // std::clamp needs its low bound not above its high one; the negated test also refuses NaN.
    if (clampAspectRatio && !(screenRatioClamp.x <= screenRatioClamp.y)) {
        engine::Log::Warning(
            engine::Format("screenRatioClamp {0} to {1} is no range; the cameras keep their view",
                           screenRatioClamp.x, screenRatioClamp.y));
        return;
    }
    const float screenAspect = width / height;
    float referenceAspect = targetResolution.x / targetResolution.y;
    // This limits the reference, not the screen: with the default range 0 to 1, a 1920x1080 target
    // counts as 1.0 instead of 1.78.
    if (clampAspectRatio)
        referenceAspect = std::clamp(referenceAspect, screenRatioClamp.x, screenRatioClamp.y);
    engine::Log::Info(
        engine::Format("Current screen size is {0}x{1}. Aspect ratio is {2}", width, height, screenAspect));
    for (auto& [camera, initial] : fovDictionary) {
        if (!camera) continue;
        // Orthographic sizes go through the same formula, as the original settings expect.
        const float adapted = AdaptedFieldOfView(initial, referenceAspect, screenAspect);
        if (camera->Orthographic) {
            camera->OrthographicSize = adapted;
        } else {
            camera->FieldOfView = adapted;
        }
    }
}

}  // namespace Veltrum
