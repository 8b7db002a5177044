#pragma once

#include <btBulletDynamicsCommon.h>

namespace engine {

// Bullet's sequential-impulse solver with its working pools sized for a match up front. A pool
// grows only when a step holds more contacts or bodies than any step before, which in a match
// happens at any time (a fight piles up): taken here, that memory is never asked for mid-step.
// Capacity alone changes nothing the solver computes.
class PhysicsSolver final : public btSequentialImpulseConstraintSolver {
public:
    PhysicsSolver();

    static constexpr int CONTACT_ROOM = 1024;
    static constexpr int JOINT_ROOM = 256;
    static constexpr int BODY_ROOM = 512;
};

}  // namespace engine
