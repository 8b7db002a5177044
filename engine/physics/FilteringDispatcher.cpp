/*
 * Filters Bullet's pairs at two levels and picks cheaper algorithms for some of them. A pair of
 * objects is first judged as a whole, from activity and body kind through joints to the colliders
 * themselves. Pairs that pass get an algorithm by shape and trigger state, and the parts of
 * compounds are then filtered one by one through global Bullet callbacks. Those callbacks carry no
 * context, so they reach the world through a static pointer set by the latest dispatcher built.
 */
#include "engine/physics/FilteringDispatcher.h"

#include <BulletCollision/CollisionDispatch/btCollisionObjectWrapper.h>
#include <BulletCollision/CollisionDispatch/btCompoundCompoundCollisionAlgorithm.h>

#include "engine/physics/BodyLink.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

const PhysicsWorld* FilteringDispatcher::_active = nullptr;

FilteringDispatcher::FilteringDispatcher(btCollisionConfiguration* configuration, const PhysicsWorld& world)
    : btCollisionDispatcher(configuration), _world(world) {
    // The algorithm expects the sphere first; the swapped flag lets it take box-sphere pairs in
    // the order they come.
    _boxSphere.m_swapped = true;
    registerCollisionCreateFunc(SPHERE_SHAPE_PROXYTYPE, BOX_SHAPE_PROXYTYPE, &_sphereBox);
    registerCollisionCreateFunc(BOX_SHAPE_PROXYTYPE, SPHERE_SHAPE_PROXYTYPE, &_boxSphere);
    _active = &world;
    gCompoundChildShapePairCallback = &ChildrenMayTouch;
    gCompoundCompoundChildShapePairCallback = &ChildrenMayTouch;
}

FilteringDispatcher::~FilteringDispatcher() {
    // If a dispatcher for another world has taken over since, its callbacks must stay installed.
    if (_active != &_world) return;
    _active = nullptr;
    gCompoundChildShapePairCallback = nullptr;
    gCompoundCompoundChildShapePairCallback = nullptr;
}

bool FilteringDispatcher::needsCollision(const btCollisionObject* a, const btCollisionObject* b) {
    // Two resting objects keep the contacts they had when they fell still.
    if (!a->isActive() && !b->isActive()) return false;
    if (!BodyLink::Simulated(a) && !BodyLink::Simulated(b)) return false;
    const bool trigger = BodyLink::Trigger(a) || BodyLink::Trigger(b);
    // Without a trigger, one side has to be dynamic; a trigger pair may go on even when neither
    // is.
    if (!trigger && !BodyLink::Dynamic(a) && !BodyLink::Dynamic(b)) return false;
    // Bodies a joint holds together pass through each other unless the joint says otherwise.
    if (!a->checkCollideWith(b) || !b->checkCollideWith(a)) return false;
    if (BonesApart(a, b)) return false;
    // Left until last because it can ask about many pairs: three colliders against four may take
    // 12 questions.
    const bool touches = BodyLink::AnyCollider(a, [&](const Collider& ca) {
        return BodyLink::AnyCollider(b, [&](const Collider& cb) { return _world.MayTouch(ca, cb); });
    });
    if (touches) {
        // Limb compounds hold back updates to their child tree, and the pair's algorithm may walk
        // that tree next.
        BodyLink::SettleTree(a);
        BodyLink::SettleTree(b);
    }
    return touches;
}

bool FilteringDispatcher::BonesApart(const btCollisionObject* a, const btCollisionObject* b) {
    // The cast is there because Bullet's getConstraintRef is not const; nothing is changed.
    auto* bodyA = const_cast<btRigidBody*>(btRigidBody::upcast(a));
    const btRigidBody* bodyB = btRigidBody::upcast(b);
    // A body counts as a bone once it has a constraint reference. In a chain A-B-C, A and C are
    // kept apart, while A and B go on to the collider test.
    if (!bodyA || !bodyB || bodyA->getNumConstraintRefs() == 0 || bodyB->getNumConstraintRefs() == 0)
        return false;
    // Two bones joined to each other follow their joint's own say.
    for (int i = 0; i < bodyA->getNumConstraintRefs(); ++i) {
        const btTypedConstraint* joint = bodyA->getConstraintRef(i);
        if (&joint->getRigidBodyA() == bodyB || &joint->getRigidBodyB() == bodyB) return false;
    }
    return true;
}

bool FilteringDispatcher::needsResponse(const btCollisionObject* a, const btCollisionObject* b) {
    return btCollisionDispatcher::needsResponse(a, b) && needsCollision(a, b);
}

btCollisionAlgorithm* FilteringDispatcher::findAlgorithm(const btCollisionObjectWrapper* a,
                                                         const btCollisionObjectWrapper* b,
                                                         btPersistentManifold* shared,
                                                         ebtDispatcherQueryType queryType) {
    const bool trigger =
        BodyLink::Trigger(a->getCollisionObject()) || BodyLink::Trigger(b->getCollisionObject());
    // Other query types need more than a yes or no on overlap, so they fall through to Bullet's
    // own choice.
    if (queryType == BT_CONTACT_POINT_ALGORITHMS && trigger && a->getCollisionShape()->isConvex() &&
        b->getCollisionShape()->isConvex()) {
        btCollisionAlgorithmConstructionInfo info;
        info.m_dispatcher1 = this;
        info.m_manifold = shared;
        return _triggerOverlap.CreateCollisionAlgorithm(info, a, b);
    }
    bool swapped = false;
    if (queryType == BT_CONTACT_POINT_ALGORITHMS && trigger &&
        CompoundTriggerAlgorithm::Handles(*a->getCollisionShape(), *b->getCollisionShape(), swapped)) {
        btCollisionAlgorithmConstructionInfo info;
        info.m_dispatcher1 = this;
        info.m_manifold = shared;
        return _compoundTrigger.CreateCollisionAlgorithm(info, a, b);
    }
    return btCollisionDispatcher::findAlgorithm(a, b, shared, queryType);
}

bool FilteringDispatcher::ChildrenMayTouch(const btCollisionShape* a, const btCollisionShape* b) {
    const Collider* ca = BodyLink::OfShape(a);
    const Collider* cb = BodyLink::OfShape(b);
    // A shape with no collider, or no active world, gives no ground to refuse, so the children may
    // touch.
    return !ca || !cb || !_active || _active->MayTouch(*ca, *cb);
}

}  // namespace engine
