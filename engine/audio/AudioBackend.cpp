/*
 * Computes how loud a voice is at the ear from its distance and spatial blend.
 */
#include "engine/audio/AudioBackend.h"

#include <algorithm>

#include "engine/core/Math.h"

namespace engine {

float AudioBackend::Attenuation(const AudioVoice& voice, const AudioEar& ear) {
    if (voice.SpatialBlend <= 0.0f) return 1.0f;
    const float reference = std::max(voice.MinDistance, 1e-3f);
    // The floor on reference avoids dividing by zero, and the inner max keeps clamp's bounds in
    // order. Past MaxDistance the gain stops falling rather than reaching zero.
    const float distance = std::clamp(Math::Distance(voice.Position, ear.Position), reference,
                                      std::max(reference, voice.MaxDistance));
    const float positioned = reference / distance;
    // With MinDistance 1, distance 4 and blend 0.5, positioned is 0.25 and the result 0.625.
    return Math::Lerp(1.0f, positioned, voice.SpatialBlend);
}

}  // namespace engine
