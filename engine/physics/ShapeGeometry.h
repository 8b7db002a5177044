#pragma once

#include <btBulletDynamicsCommon.h>

#include <optional>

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

    // Where a ray from `from` to `to` first enters a shape: the fraction of the way and the
    // surface's outward normal (world frame) there. A ray that starts inside enters nowhere.
    struct RayEntry {
        bool Hit = false;
        btScalar Fraction = 1;
        btVector3 Normal{0, 0, 0};
    };
    // Closed forms for boxes and spheres; other shapes have none here.
    static std::optional<RayEntry> EnterByRay(const btCollisionShape& shape, const btTransform& toWorld,
                                              const btVector3& from, const btVector3& to);
    // The same for a sphere of `radius` whose centre moves from `from` to `to`: where it first
    // touches the shape; one that starts touching touches nowhere.
    static std::optional<RayEntry> EnterBySphere(const btCollisionShape& shape, const btTransform& toWorld,
                                                 const btVector3& from, const btVector3& to, btScalar radius);
    static bool HasRayEntry(const btCollisionShape& shape);

private:
    static btScalar BoxDistance(const btBoxShape& box, const btVector3& local);
    static btScalar CapsuleDistance(const btCapsuleShape& capsule, const btVector3& local);
    static RayEntry BoxEntry(const btBoxShape& box, const btTransform& toWorld, const btVector3& from,
                             const btVector3& to);
    // Entry into an axis-aligned box about the origin, in its own frame.
    static RayEntry SlabEntry(const btVector3& half, const btVector3& start, const btVector3& way);
    // The segment start..start+way stays clear of the box: nothing of it can be entered.
    static bool MissesBox(const btVector3& half, const btVector3& start, const btVector3& way);
    // A sphere's sweep skips a box it clearly misses: the rounded box lies within the box grown by
    // the radius, and a millimetre more keeps rounding from skipping a grazing entry.
    static constexpr btScalar REACH_SLACK = 1e-3f;
    static RayEntry RoundedBoxEntry(const btBoxShape& box, const btTransform& toWorld, const btVector3& from,
                                    const btVector3& to, btScalar radius);
    // Entry into the cylinder of `radius` round the edge through `edge` along `axis`.
    static RayEntry EdgeEntry(int axis, btScalar halfLength, const btVector3& edge, btScalar radius,
                              const btVector3& start, const btVector3& way);
    static RayEntry SphereEntry(btScalar radius, const btVector3& centre, const btVector3& from,
                                const btVector3& to);
    static btScalar MeshDistance(const btBvhTriangleMeshShape& mesh, const btVector3& local, btScalar reach);
};

}  // namespace engine
