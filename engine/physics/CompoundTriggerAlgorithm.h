#pragma once

#include <BulletCollision/CollisionDispatch/btCollisionCreateFunc.h>
#include <BulletCollision/CollisionDispatch/btCompoundCollisionAlgorithm.h>

class btCompoundShape;

namespace engine {

// A compound body against a box trigger. While the whole compound stays well inside the box's
// core and every part overlapped it after the last walk over the parts, nothing can enter or
// leave: the step keeps the parts' overlap points as they are instead of walking the parts. A fighter
// crossing a wide trigger zone is most of its life in that case. Otherwise Bullet's compound test runs as
// usual, each part through the trigger's own overlap test.
class CompoundTriggerAlgorithm final : public btCompoundCollisionAlgorithm {
public:
    CompoundTriggerAlgorithm(const btCollisionAlgorithmConstructionInfo& info,
                             const btCollisionObjectWrapper* a, const btCollisionObjectWrapper* b,
                             bool swapped);

    void processCollision(const btCollisionObjectWrapper* a, const btCollisionObjectWrapper* b,
                          const btDispatcherInfo& info, btManifoldResult* result) override;

    // Whether a pair of these shapes, one of them a trigger, takes this algorithm; the compound
    // comes first unless `swapped`.
    static bool Handles(const btCollisionShape& a, const btCollisionShape& b, bool& swapped);

    struct CreateFunc : public btCollisionAlgorithmCreateFunc {
        btCollisionAlgorithm* CreateCollisionAlgorithm(btCollisionAlgorithmConstructionInfo& info,
                                                       const btCollisionObjectWrapper* a,
                                                       const btCollisionObjectWrapper* b) override;
    };

private:
    bool StaysInside(const btCollisionObjectWrapper* compound, const btCollisionObjectWrapper* box) const;
    // After a walk over the parts: each one overlaps the trigger and has its origin in its core.
    bool Settled(const btCompoundShape& shape);

    // The compound whose parts all overlapped at the last walk, or nullptr.
    const btCompoundShape* _settledShape = nullptr;
    // One part's manifolds while they are read; kept for its room.
    btManifoldArray _partManifolds;
};

}  // namespace engine
