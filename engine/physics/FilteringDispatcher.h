#pragma once

#include <BulletCollision/CollisionDispatch/btSphereBoxCollisionAlgorithm.h>
#include <btBulletDynamicsCommon.h>

#include "engine/physics/CompoundTriggerAlgorithm.h"
#include "engine/physics/TriggerOverlapAlgorithm.h"

namespace engine {

class PhysicsWorld;

// Decides, every step and for every close pair, whether Bullet should look for contacts: only
// where a body moves something and one side is awake, and only where layers, the collision
// matrix and ignored pairs let some collider of one touch some collider of the other, and not
// between bones of jointed figures. Because the decision is made each step, layer changes and
// ignored pairs take effect at once.
// Spheres meet boxes through Bullet's closed-form sphere-box test rather than the general convex
// one: the commonest pair here (bullets and debris against walls and floors), at a fraction of
// the cost.
class FilteringDispatcher final : public btCollisionDispatcher {
public:
    FilteringDispatcher(btCollisionConfiguration* configuration, const PhysicsWorld& world);
    ~FilteringDispatcher() override;

    bool needsCollision(const btCollisionObject* a, const btCollisionObject* b) override;
    bool needsResponse(const btCollisionObject* a, const btCollisionObject* b) override;
    // Convex pairs with a trigger only learn whether they overlap; a compound inside a box
    // trigger skips its parts while none can come or go.
    btCollisionAlgorithm* findAlgorithm(const btCollisionObjectWrapper* a, const btCollisionObjectWrapper* b,
                                        btPersistentManifold* shared,
                                        ebtDispatcherQueryType queryType) override;

    // Filter for single children of compound bodies, installed while a world exists.
    static bool ChildrenMayTouch(const btCollisionShape* a, const btCollisionShape* b);

private:
    // Bones of jointed figures (ragdolls) pass through the bones of their own figure and of any
    // other: limits keep a figure's shape, and fallen figures heaped together are the costliest
    // contacts to solve. Two bones joined directly follow their joint's collision setting.
    static bool BonesApart(const btCollisionObject* a, const btCollisionObject* b);

    // Bullet's child filter is a plain function, so it finds the world here.
    static const PhysicsWorld* _active;

    const PhysicsWorld& _world;
    btSphereBoxCollisionAlgorithm::CreateFunc _sphereBox;
    btSphereBoxCollisionAlgorithm::CreateFunc _boxSphere;
    TriggerOverlapAlgorithm::CreateFunc _triggerOverlap;
    CompoundTriggerAlgorithm::CreateFunc _compoundTrigger;
};

}  // namespace engine
