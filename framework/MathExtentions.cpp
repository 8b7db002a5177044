/*
 * Computes directions between two transforms from their world positions, either at full length or
 * scaled to unit length.
 */
#include "framework/MathExtentions.h"

#include <glm/geometric.hpp>

namespace Veltrum {

engine::Vector3 MathExtentions::GetDirection(const engine::Transform& from, const engine::Transform& to) {
    return to.Position() - from.Position();
}

engine::Vector3 MathExtentions::NormalizedOrZero(const engine::Vector3& direction) {
    const float length = glm::length(direction);
    // The threshold avoids dividing by a length of or near zero. For example, (3, 0, 4) has length
    // 5 and becomes (0.6, 0, 0.8).
    return length > 0.00001f ? direction / length : engine::Vector3(0.0f);
}

engine::Vector3 MathExtentions::GetDirectionNormalized(const engine::Transform& from,
                                                       const engine::Transform& to) {
    return NormalizedOrZero(GetDirection(from, to));
}

engine::Vector3 MathExtentions::GetDirectionIgnoreY(const engine::Transform& from,
                                                    const engine::Transform& to) {
    engine::Vector3 direction = GetDirection(from, to);
    direction.y = 0.0f;
    return direction;
}

engine::Vector3 MathExtentions::GetDirectionNormalizedIgnoreY(const engine::Transform& from,
                                                              const engine::Transform& to) {
    // Height is dropped before scaling: (3, 4, 0) becomes (3, 0, 0), then (1, 0, 0). The other way
    // round would leave a length of 0.6.
    return NormalizedOrZero(GetDirectionIgnoreY(from, to));
}

}  // namespace Veltrum
