/*
 * Tests and grows boxes with their faces counted as inside: half sizes of 1 with centres 2 apart
 * leave a gap of 0 and intersect. Growing a default box keeps the origin in it, as that box is a
 * point there.
 */
#include "engine/physics/Bounds.h"

#include <glm/common.hpp>

namespace engine {

bool Bounds::Contains(const Vector3& point) const {
    const Vector3 min = Min();
    const Vector3 max = Max();
    return point.x >= min.x && point.x <= max.x && point.y >= min.y && point.y <= max.y && point.z >= min.z &&
           point.z <= max.z;
}

bool Bounds::Intersects(const Bounds& other) const {
    const Vector3 gap = glm::abs(Center - other.Center) - (Extents + other.Extents);
    return gap.x <= 0.0f && gap.y <= 0.0f && gap.z <= 0.0f;
}

void Bounds::Encapsulate(const Vector3& point) {
    *this = FromMinMax(glm::min(Min(), point), glm::max(Max(), point));
}

void Bounds::Encapsulate(const Bounds& other) {
    *this = FromMinMax(glm::min(Min(), other.Min()), glm::max(Max(), other.Max()));
}

}  // namespace engine
