#include "engine/physics/TriggerOverlapAlgorithm.h"

#include <BulletCollision/BroadphaseCollision/btDispatcher.h>
#include <BulletCollision/CollisionDispatch/btCollisionObjectWrapper.h>
#include <BulletCollision/CollisionDispatch/btManifoldResult.h>
#include <BulletCollision/CollisionShapes/btBoxShape.h>
#include <BulletCollision/CollisionShapes/btConvexShape.h>
#include <BulletCollision/NarrowPhaseCollision/btGjkEpa2.h>
#include <BulletCollision/NarrowPhaseCollision/btPersistentManifold.h>

#include <algorithm>
#include <new>
#include <optional>

namespace engine {

namespace {

// Depth given to the one point that marks an overlap; triggers count points at or below zero.
constexpr btScalar OVERLAP_DEPTH = -1e-3f;

// Distance from a point to the box without its rounding margin.
btScalar DistanceToCore(const btBoxShape& box, const btTransform& pose, const btVector3& point) {
    const btVector3 local = pose.invXform(point);
    const btVector3& half = box.getHalfExtentsWithoutMargin();
    const btVector3 outside(std::max(btFabs(local.x()) - half.x(), btScalar(0)),
                            std::max(btFabs(local.y()) - half.y(), btScalar(0)),
                            std::max(btFabs(local.z()) - half.z(), btScalar(0)));
    return outside.length();
}

// Shapes whose own origin lies in their core (the shape without its margin).
bool CentredOnOrigin(const btConvexShape& shape) {
    const int type = shape.getShapeType();
    return type == BOX_SHAPE_PROXYTYPE || type == SPHERE_SHAPE_PROXYTYPE || type == CAPSULE_SHAPE_PROXYTYPE;
}

// Settles the overlap of a shape with a box where a closed form can; nothing otherwise.
std::optional<bool> OverlapWithBox(const btConvexShape& shape, const btTransform& pose,
                                   const btConvexShape& other, const btTransform& otherPose) {
    if (other.getShapeType() != BOX_SHAPE_PROXYTYPE) return std::nullopt;
    const auto& box = static_cast<const btBoxShape&>(other);
    // A sphere's core is its centre and its margin its radius.
    if (shape.getShapeType() == SPHERE_SHAPE_PROXYTYPE)
        return DistanceToCore(box, otherPose, pose.getOrigin()) <= shape.getMargin() + box.getMargin();
    if (CentredOnOrigin(shape) && DistanceToCore(box, otherPose, pose.getOrigin()) == btScalar(0))
        return true;
    btVector3 centre;
    btScalar radius;
    shape.getBoundingSphere(centre, radius);
    if (DistanceToCore(box, otherPose, pose * centre) > radius + box.getMargin()) return false;
    return std::nullopt;
}

}  // namespace

TriggerOverlapAlgorithm::TriggerOverlapAlgorithm(btPersistentManifold* shared,
                                                 const btCollisionAlgorithmConstructionInfo& info,
                                                 const btCollisionObjectWrapper* a,
                                                 const btCollisionObjectWrapper* b)
    : btActivatingCollisionAlgorithm(info, a, b), _manifold(shared) {
    if (!_manifold && m_dispatcher->needsCollision(a->getCollisionObject(), b->getCollisionObject())) {
        _manifold = m_dispatcher->getNewManifold(a->getCollisionObject(), b->getCollisionObject());
        _ownManifold = true;
    }
}

TriggerOverlapAlgorithm::~TriggerOverlapAlgorithm() {
    if (_ownManifold && _manifold) m_dispatcher->releaseManifold(_manifold);
}

void TriggerOverlapAlgorithm::processCollision(const btCollisionObjectWrapper* a,
                                               const btCollisionObjectWrapper* b, const btDispatcherInfo&,
                                               btManifoldResult* result) {
    if (!_manifold) return;
    result->setPersistentManifold(_manifold);
    const auto* shapeA = static_cast<const btConvexShape*>(a->getCollisionShape());
    const auto* shapeB = static_cast<const btConvexShape*>(b->getCollisionShape());
    const btTransform& poseA = a->getWorldTransform();
    const btTransform& poseB = b->getWorldTransform();
    if (!Overlap(*shapeA, poseA, *shapeB, poseB)) {
        if (_ownManifold) _manifold->clearManifold();
        return;
    }
    const btVector3 between = poseA.getOrigin() - poseB.getOrigin();
    const btVector3 normal = between.fuzzyZero() ? btVector3(0, 1, 0) : between.normalized();
    const btVector3 middle = (poseA.getOrigin() + poseB.getOrigin()) * 0.5f;
    if (_ownManifold && _manifold->getNumContacts() == 1) {
        // A lasting overlap moves its one point along instead of building it anew each step.
        btManifoldPoint& point = _manifold->getContactPoint(0);
        point.m_normalWorldOnB = _manifold->getBody0() == a->getCollisionObject() ? normal : -normal;
        point.m_positionWorldOnB = middle;
        point.m_positionWorldOnA = middle + point.m_normalWorldOnB * OVERLAP_DEPTH;
        point.m_distance1 = OVERLAP_DEPTH;
        return;
    }
    if (_ownManifold) _manifold->clearManifold();
    result->addContactPoint(normal, middle, OVERLAP_DEPTH);
}

bool TriggerOverlapAlgorithm::Overlap(const btConvexShape& a, const btTransform& poseA,
                                      const btConvexShape& b, const btTransform& poseB) {
    std::optional<bool> settled = OverlapWithBox(a, poseA, b, poseB);
    if (!settled) settled = OverlapWithBox(b, poseB, a, poseA);
    if (settled) return *settled;
    btGjkEpaSolver2::sResults closest;
    // The search runs on the shapes without their rounding margins, which it adds back here.
    const bool apart =
        btGjkEpaSolver2::Distance(&a, poseA, &b, poseB, poseB.getOrigin() - poseA.getOrigin(), closest) &&
        closest.distance > a.getMargin() + b.getMargin();
    return !apart;
}

void TriggerOverlapAlgorithm::getAllContactManifolds(btManifoldArray& manifolds) {
    if (_manifold && _ownManifold) manifolds.push_back(_manifold);
}

btCollisionAlgorithm* TriggerOverlapAlgorithm::CreateFunc::CreateCollisionAlgorithm(
    btCollisionAlgorithmConstructionInfo& info, const btCollisionObjectWrapper* a,
    const btCollisionObjectWrapper* b) {
    void* memory = info.m_dispatcher1->allocateCollisionAlgorithm(sizeof(TriggerOverlapAlgorithm));
    return new (memory) TriggerOverlapAlgorithm(info.m_manifold, info, a, b);
}

}  // namespace engine
