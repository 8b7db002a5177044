#pragma once

#include <btBulletDynamicsCommon.h>

namespace engine {

// Bullet's dynamics world with one pass fewer for fast bodies. Before the solver runs, each fast
// body's sweep leaves a predicted contact with what it is about to strike, and the solver stops
// it there; Bullet would then sweep the same path again while integrating, only to find the same
// hit, so bodies here integrate plainly.
class SimulationWorld final : public btDiscreteDynamicsWorld {
public:
    using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;

protected:
    void integrateTransforms(btScalar timeStep) override;
};

}  // namespace engine
