#pragma once

#include <BulletCollision/CollisionDispatch/btCollisionCreateFunc.h>
#include <BulletCollision/CollisionDispatch/btCompoundCollisionAlgorithm.h>

namespace engine {

// A compound body against a box trigger. While the whole compound stays well inside the box's
// core and every part already overlaps it, nothing can enter or leave: the step keeps the parts'
// overlap points as they are instead of walking the parts. A fighter crossing a wide trigger zone
// is most of its life in that case. Otherwise Bullet's compound test runs as usual, each part
// through the trigger's own overlap test.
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
    bool EveryPartOverlaps(int parts) const;
};

}  // namespace engine
