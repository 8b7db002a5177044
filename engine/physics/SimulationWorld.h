#pragma once

#include <btBulletDynamicsCommon.h>

#include <memory>

#include "engine/physics/SceneQueryTree.h"

namespace engine {

// Bullet's dynamics world with one pass fewer for fast bodies. Before the solver runs, each fast
// body's sweep leaves a predicted contact with what it is about to strike, and the solver stops
// it there; Bullet would then sweep the same path again while integrating, only to find the same
// hit, so bodies here integrate plainly. Every world of ours solves alike and lets static
// geometry sleep.
class SimulationWorld final : public btDiscreteDynamicsWorld {
public:
    // `queried`: the world keeps a query tree of its objects (a world nobody queries keeps none).
    SimulationWorld(btDispatcher* dispatcher, btBroadphaseInterface* broadphase, btConstraintSolver* solver,
                    btCollisionConfiguration* configuration, bool queried);

    // The world's objects as queries walk them, kept current as they come and go; only for a
    // world made `queried`.
    SceneQueryTree& QueryTree() { return *_queryTree; }

    void addCollisionObject(btCollisionObject* object, int group = btBroadphaseProxy::DefaultFilter,
                            int mask = btBroadphaseProxy::AllFilter) override;
    void removeCollisionObject(btCollisionObject* object) override;
    void removeRigidBody(btRigidBody* body) override;

protected:
    void integrateTransforms(btScalar timeStep) override;
    // Only bodies that sweep at speed predict their pose for a swept contact; Bullet would
    // predict every awake body's pose only to find it has no sweep threshold.
    void createPredictiveContacts(btScalar timeStep) override;
    // A kinematic body that jumped to its pose (or stayed) has no velocity; Bullet would derive
    // that zero from the two equal poses. Only bodies travelling between poses work it out.
    void saveKinematicState(btScalar timeStep) override;
    // Islands and the solver only run in a step where something can move: an awake dynamic body,
    // or a moving kinematic body about to wake a sleeping one it touches.
    void calculateSimulationIslands() override;
    void solveConstraints(btContactSolverInfo& solverInfo) override;

private:
    bool AnythingToSolve();

    btAlignedObjectArray<btRigidBody*> _sweeping;
    std::unique_ptr<SceneQueryTree> _queryTree;
    bool _solving = true;
};

}  // namespace engine
