/*
 * Turns one radius, height and axis into a Bullet capsule for simulation and a box for triangle
 * output. The box stays in local units and gets its placement from the matrix, while the capsule
 * takes the scale into its own measures.
 */
#include "engine/physics/CapsuleCollider.h"

#include <algorithm>

#include "engine/physics/BoxCollider.h"
#include "engine/physics/BulletMath.h"

namespace engine {

void CapsuleCollider::AppendTriangles(std::vector<Vector3>& vertices, std::vector<int>& indices) const {
    BoxCollider::AppendBox(ShapeToWorld(), BoxSize(), vertices, indices);
}

std::unique_ptr<btCollisionShape> CapsuleCollider::BuildShape(const Vector3& scale) {
    const Vector3 magnitude = glm::abs(scale);
    const int axis = Axis();
    // A capsule stays round, so the larger of the two cross scales wins. Radius 0.5 and height 2
    // along Y at scale (1, 2, 3) give radius 1.5 and a straight part of 4 - 3 = 1.
    const float across = std::max(magnitude[(axis + 1) % 3], magnitude[(axis + 2) % 3]);
    const float scaledRadius = Radius * across;
    // Bullet measures only the straight part between the two caps.
    const float straight = std::max(0.0f, Height * magnitude[axis] - 2.0f * scaledRadius);
    switch (axis) {
        case 0:
            return std::make_unique<btCapsuleShapeX>(scaledRadius, straight);
        case 2:
            return std::make_unique<btCapsuleShapeZ>(scaledRadius, straight);
        default:
            return std::make_unique<btCapsuleShape>(scaledRadius, straight);
    }
}

Collider::ShapeKey CapsuleCollider::Key() const {
    return {Center.x, Center.y, Center.z, Radius, Height, static_cast<float>(Direction), 0, 0};
}

int CapsuleCollider::Axis() const {
    return std::clamp(Direction, 0, 2);
}

Vector3 CapsuleCollider::BoxSize() const {
    Vector3 size(Radius * 2.0f);
    size[Axis()] = std::max(Height, Radius * 2.0f);
    return size;
}

}  // namespace engine
