#pragma once

#include <btBulletDynamicsCommon.h>

namespace engine {

// Bullet's dynamics world with one pass fewer for fast bodies. Before the solver runs, each fast
// body's sweep leaves a predicted contact with what it is about to strike, and the solver stops
// it there; Bullet would then sweep the same path again while integrating, only to find the same
// hit, so bodies here integrate plainly. Every world of ours solves alike and lets static
// geometry sleep.
class SimulationWorld final : public btDiscreteDynamicsWorld {
public:
    SimulationWorld(btDispatcher* dispatcher, btBroadphaseInterface* broadphase, btConstraintSolver* solver,
                    btCollisionConfiguration* configuration);

protected:
    void integrateTransforms(btScalar timeStep) override;
    // Only bodies that sweep at speed predict their pose for a swept contact; Bullet would
    // predict every awake body's pose only to find it has no sweep threshold.
    void createPredictiveContacts(btScalar timeStep) override;

private:
    btAlignedObjectArray<btRigidBody*> _sweeping;
};

}  // namespace engine
