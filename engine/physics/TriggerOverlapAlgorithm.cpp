#include "engine/physics/TriggerOverlapAlgorithm.h"

#include <BulletCollision/BroadphaseCollision/btDispatcher.h>
#include <BulletCollision/CollisionDispatch/btCollisionObjectWrapper.h>
#include <BulletCollision/CollisionDispatch/btManifoldResult.h>
#include <BulletCollision/CollisionShapes/btConvexShape.h>
#include <BulletCollision/NarrowPhaseCollision/btGjkEpa2.h>
#include <BulletCollision/NarrowPhaseCollision/btPersistentManifold.h>

#include <new>

namespace engine {

namespace {
// Depth given to the one point that marks an overlap; triggers count points at or below zero.
constexpr btScalar OVERLAP_DEPTH = -1e-3f;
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
    if (_ownManifold) _manifold->clearManifold();
    const auto* shapeA = static_cast<const btConvexShape*>(a->getCollisionShape());
    const auto* shapeB = static_cast<const btConvexShape*>(b->getCollisionShape());
    const btTransform& poseA = a->getWorldTransform();
    const btTransform& poseB = b->getWorldTransform();
    btGjkEpaSolver2::sResults closest;
    // The search runs on the shapes without their rounding margins, which it adds back here.
    const bool apart = btGjkEpaSolver2::Distance(shapeA, poseA, shapeB, poseB,
                                                 poseB.getOrigin() - poseA.getOrigin(), closest) &&
                       closest.distance > shapeA->getMargin() + shapeB->getMargin();
    if (apart) return;
    const btVector3 between = poseA.getOrigin() - poseB.getOrigin();
    const btVector3 normal = between.fuzzyZero() ? btVector3(0, 1, 0) : between.normalized();
    result->addContactPoint(normal, (poseA.getOrigin() + poseB.getOrigin()) * 0.5f, OVERLAP_DEPTH);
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
