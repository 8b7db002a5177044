#pragma once

#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <span>
#include <vector>

#include "engine/physics/HitSink.h"

namespace engine {

class Collider;
class PhysicsWorld;
class SceneQueryTree;

// Which colliders a query sees.
struct QueryFilter {
    uint32_t LayerMask = 0xFFFFFFFFu;
    bool HitTriggers = true;
    // With a toucher, only colliders the world lets it touch (a projectile's sweep).
    const PhysicsWorld* World = nullptr;
    const Collider* Toucher = nullptr;

    bool Accepts(const Collider& collider) const;
    bool AcceptsAny(const btCollisionObject* object) const;
};

// Ray, shape-cast and overlap queries against a Bullet world. Casts skip colliders that already
// hold (ray) or overlap (shapes) the starting point, so a caster never sees its own inside.
class SceneQuery {
public:
    // Casts that keep only their nearest hit walk the world's query tree; others, the broadphase.
    SceneQuery(btCollisionWorld& world, const SceneQueryTree& tree, const QueryFilter& filter)
        : _world(world), _tree(tree), _filter(filter) {}

    void Ray(const btVector3& origin, const btVector3& direction, btScalar maxDistance, HitSink& sink) const;
    // Sweeps `shape` from `start` along the direction without turning it. A cast that sees no
    // triggers and knows the level's static solids to be out of reach (a projectile's step)
    // leaves the static level out.
    void Sweep(const btConvexShape& shape, const btTransform& start, const btVector3& direction,
               btScalar maxDistance, HitSink& sink, bool level = true) const;
    int OverlapSphere(const btVector3& centre, btScalar radius, std::span<Collider*> buffer,
                      std::vector<Collider*>* list) const;

private:
    // A finite length that reaches past everything in the world, for unlimited queries.
    btScalar Reach(const btVector3& origin, btScalar maxDistance) const;

    btCollisionWorld& _world;
    const SceneQueryTree& _tree;
    QueryFilter _filter;
};

}  // namespace engine
