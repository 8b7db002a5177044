#pragma once

#include <cstdint>
#include <memory>

#include "engine/audio/AudioClip.h"
#include "engine/core/Vector.h"

namespace engine {

// One sound playing this frame, as a back end needs it. The same id appears every frame while
// the sound goes on; a new Play gives a new id.
struct AudioVoice {
    uint64_t Id = 0;
    std::shared_ptr<const AudioClip> Clip;
    // Seconds into the clip at the start of this frame.
    double Cursor = 0.0;
    float Pitch = 1.0f;
    // Source volume times any one-shot scale; the listener's volume is applied by the back end.
    float Gain = 1.0f;
    bool Loop = false;
    // 0 plays flat, 1 fully positioned and attenuated by distance.
    float SpatialBlend = 0.0f;
    Vector3 Position{0.0f};
    float MinDistance = 1.0f;
    float MaxDistance = 500.0f;
};

// Where the sounds are heard from and the global volume.
struct AudioEar {
    Vector3 Position{0.0f};
    Quaternion Rotation{1.0f, 0.0f, 0.0f, 0.0f};
    float Volume = 1.0f;
};

}  // namespace engine
