#pragma once

#include <BulletCollision/CollisionDispatch/btActivatingCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btCollisionCreateFunc.h>
#include <LinearMath/btTransform.h>

class btConvexShape;
class btPersistentManifold;

namespace engine {

// Whether a trigger and a convex shape overlap, without the contact points and depths a solver
// would need: triggers only report entering and leaving. The general convex test measures how
// deep each overlap goes, which for a fighter standing inside a wide trigger zone is the
// slowest case it has; a closest-distance search stops as soon as it finds the shapes inside
// each other. An overlap leaves one touching point in the pair's manifold.
class TriggerOverlapAlgorithm final : public btActivatingCollisionAlgorithm {
public:
    TriggerOverlapAlgorithm(btPersistentManifold* shared, const btCollisionAlgorithmConstructionInfo& info,
                            const btCollisionObjectWrapper* a, const btCollisionObjectWrapper* b);
    ~TriggerOverlapAlgorithm() override;

    void processCollision(const btCollisionObjectWrapper* a, const btCollisionObjectWrapper* b,
                          const btDispatcherInfo& info, btManifoldResult* result) override;
    btScalar calculateTimeOfImpact(btCollisionObject*, btCollisionObject*, const btDispatcherInfo&,
                                   btManifoldResult*) override {
        return 1.0f;
    }
    void getAllContactManifolds(btManifoldArray& manifolds) override;

    // The two shapes, each rounded by its margin, share a point. Closed forms settle a sphere or
    // a shape inside or clear of a box (the usual trigger zone), and two boxes where a corner of
    // one is inside the other or a face parts them; other cases take the search.
    static bool Overlap(const btConvexShape& a, const btTransform& poseA, const btConvexShape& b,
                        const btTransform& poseB);

    struct CreateFunc : public btCollisionAlgorithmCreateFunc {
        btCollisionAlgorithm* CreateCollisionAlgorithm(btCollisionAlgorithmConstructionInfo& info,
                                                       const btCollisionObjectWrapper* a,
                                                       const btCollisionObjectWrapper* b) override;
    };

private:
    btPersistentManifold* _manifold = nullptr;
    bool _ownManifold = false;
};

}  // namespace engine
