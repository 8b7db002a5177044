/*
 * Chooses the lights that one camera's meshes are shaded with, in a single pass over the scene's
 * lights. Directional lights compete on intensity for the one sun slot, while point lights are
 * ranked by how far outside their reach the viewer stands. The result holds copies of positions
 * and colours, so it does not follow later changes to the lights.
 */
#include "engine/render/LightSetup.h"

#include <algorithm>

#include "engine/core/Transform.h"
#include "engine/graphics/Light.h"
#include "engine/render/CameraView.h"

namespace engine {

LightSetup LightSetup::Choose(std::span<const Light* const> lights, const Vector3& viewer,
                              const CameraView* view) {
    LightSetup setup;
    float brightest = -1.0f;
    struct Candidate {
        float Score;
        LightSetup::Point Point;
    };
    // The extra slot lets a ninth light be placed before the count is held at 8; whatever then
    // sits at index 8 is dropped.
    std::array<Candidate, MAX_POINT_LIGHTS + 1> best{};
    int count = 0;
    for (const Light* light : lights) {
        const Vector3 colour = Vector3(light->Colour) * light->Intensity;
        if (light->Type == LightType::Directional) {
            if (light->Intensity > brightest) {
                brightest = light->Intensity;
                setup.SunDirection = light->GetTransform()->Forward();
                setup.SunColour = colour;
            }
            continue;
        }
        if (light->Range <= 0.0f || light->Intensity <= 0.0f) continue;
        const Vector3 position = light->GetTransform()->Position();
        if (view && !view->SphereVisible(position, light->Range)) continue;
        // Negative while the viewer stands inside the light's reach.
        const Candidate candidate{glm::distance(position, viewer) - light->Range,
                                  {position, light->Range, colour}};
        // Keeps the best few in order without sorting every light of the scene.
        int at = count;
        // Equal scores keep their input order. With -2, 1 and 5 held, a score of 0 shifts 5 and 1
        // up and lands second.
        while (at > 0 && best[static_cast<size_t>(at - 1)].Score > candidate.Score) {
            best[static_cast<size_t>(at)] = best[static_cast<size_t>(at - 1)];
            --at;
        }
        best[static_cast<size_t>(at)] = candidate;
        count = std::min(count + 1, MAX_POINT_LIGHTS);
    }
    setup.PointCount = count;
    for (int i = 0; i < count; ++i) setup.Points[static_cast<size_t>(i)] = best[static_cast<size_t>(i)].Point;
    return setup;
}

}  // namespace engine
