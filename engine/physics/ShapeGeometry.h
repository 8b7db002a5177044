#pragma once

#include <btBulletDynamicsCommon.h>

namespace engine {

// Exact distances from a point to the shapes colliders build, for overlap queries.
class ShapeGeometry {
public:
    // Distance from the point to the solid shape (0 inside); for triangle meshes, to the nearest
    // triangle within `reach`, or a value above `reach` when none is that close.
    static btScalar Distance(const btCollisionShape& shape, const btTransform& toWorld,
                             const btVector3& point, btScalar reach);
    // The point lies inside a solid shape (never inside a triangle mesh).
    static bool Contains(const btCollisionShape& shape, const btTransform& toWorld, const btVector3& point);

private:
    static btScalar BoxDistance(const btBoxShape& box, const btVector3& local);
    static btScalar CapsuleDistance(const btCapsuleShape& capsule, const btVector3& local);
    static btScalar MeshDistance(const btBvhTriangleMeshShape& mesh, const btVector3& local, btScalar reach);
};

}  // namespace engine
