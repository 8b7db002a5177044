#include "engine/physics/BoxCollider.h"

#include <algorithm>
#include <array>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/physics/BulletMath.h"

namespace engine {

void BoxCollider::AppendTriangles(std::vector<Vector3>& vertices, std::vector<int>& indices) const {
    AppendBox(ShapeToWorld(), Size, vertices, indices);
}

void BoxCollider::AppendBox(const Matrix4& toWorld, const Vector3& size, std::vector<Vector3>& vertices,
                            std::vector<int>& indices) {
    const int first = static_cast<int>(vertices.size());
    const Vector3 half = size * 0.5f;
    for (int i = 0; i < 8; ++i) {
        const Vector3 corner((i & 1) ? half.x : -half.x, (i & 2) ? half.y : -half.y,
                             (i & 4) ? half.z : -half.z);
        vertices.push_back(Vector3(toWorld * Vector4(corner, 1.0f)));
    }
    // Two triangles per face, wound so that (b - a) x (c - a) points out of the box.
    static constexpr std::array<int, 36> FACES = {
        0, 2, 1, 1, 2, 3,  // -Z
        4, 5, 6, 5, 7, 6,  // +Z
        0, 1, 4, 1, 5, 4,  // -Y
        2, 6, 3, 3, 6, 7,  // +Y
        0, 4, 2, 2, 4, 6,  // -X
        1, 3, 5, 3, 7, 5,  // +X
    };
    for (int index : FACES) indices.push_back(first + index);
}

std::unique_ptr<btCollisionShape> BoxCollider::BuildShape(const Vector3& scale) {
    const Vector3 half = glm::abs(Size * scale) * 0.5f;
    auto box = std::make_unique<btBoxShape>(ToBullet(half));
    // The margin is carved out of the box's own size, so a thin box needs a thinner one.
    box->setMargin(std::min(0.04f, std::min(half.x, std::min(half.y, half.z)) * 0.5f));
    return box;
}

Collider::ShapeKey BoxCollider::Key() const {
    return {Center.x, Center.y, Center.z, Size.x, Size.y, Size.z, 0, 0};
}

}  // namespace engine
