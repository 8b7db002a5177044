/*
 * Turns a radius into a Bullet sphere for collision, a box of triangles for outlines, and a key
 * that includes the centre.
 */
#include "engine/physics/SphereCollider.h"

#include <algorithm>

#include "engine/physics/BoxCollider.h"
#include "engine/physics/BulletMath.h"

namespace engine {

void SphereCollider::AppendTriangles(std::vector<Vector3>& vertices, std::vector<int>& indices) const {
    BoxCollider::AppendBox(ShapeToWorld(), Vector3(Radius * 2.0f), vertices, indices);
}

std::unique_ptr<btCollisionShape> SphereCollider::BuildShape(const Vector3& scale) {
    const Vector3 magnitude = glm::abs(scale);
    // Mirrored axes count by size: radius 0.5 at scale (1, -3, 2) gives 1.5.
    return std::make_unique<btSphereShape>(Radius *
                                           std::max(magnitude.x, std::max(magnitude.y, magnitude.z)));
}

Collider::ShapeKey SphereCollider::Key() const {
    return {Center.x, Center.y, Center.z, Radius, 0, 0, 0, 0};
}

}  // namespace engine
