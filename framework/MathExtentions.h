#pragma once

#include "engine/core/Transform.h"
#include "engine/core/Vector.h"

namespace Veltrum {

// Fractions of ranges and directions between two objects' world positions.
class MathExtentions {
public:
    // 0 at min, 1 at max.
    static float GetPercentOfValueInRange(float value, float min, float max) {
        return (value - min) / (max - min);
    }
    static engine::Vector3 GetDirection(const engine::Transform& from, const engine::Transform& to);
    // Unit length, or zero when the objects are (almost) at the same place.
    static engine::Vector3 GetDirectionNormalized(const engine::Transform& from, const engine::Transform& to);
    static engine::Vector3 GetDirectionIgnoreY(const engine::Transform& from, const engine::Transform& to);
    static engine::Vector3 GetDirectionNormalizedIgnoreY(const engine::Transform& from,
                                                         const engine::Transform& to);

private:
    static engine::Vector3 NormalizedOrZero(const engine::Vector3& direction);
};

}  // namespace Veltrum
