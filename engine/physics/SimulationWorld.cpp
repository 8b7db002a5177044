#include "engine/physics/SimulationWorld.h"

namespace engine {

namespace {

// Contact solver passes per step; Bullet's default 10 buys stacking precision nothing here needs.
constexpr int SOLVER_ITERATIONS = 6;

}  // namespace

SimulationWorld::SimulationWorld(btDispatcher* dispatcher, btBroadphaseInterface* broadphase,
                                 btConstraintSolver* solver, btCollisionConfiguration* configuration)
    : btDiscreteDynamicsWorld(dispatcher, broadphase, solver, configuration) {
    // Static geometry's boxes are refreshed by hand when it moves.
    setForceUpdateAllAabbs(false);
    getSolverInfo().m_numIterations = SOLVER_ITERATIONS;
}

void SimulationWorld::integrateTransforms(btScalar timeStep) {
    btTransform predicted;
    for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
        btRigidBody* body = m_nonStaticRigidBodies[i];
        body->setHitFraction(1.0f);
        if (!body->isActive() || body->isStaticOrKinematicObject()) continue;
        body->predictIntegratedTransform(timeStep, predicted);
        body->proceedToTransform(predicted);
    }
}

void SimulationWorld::createPredictiveContacts(btScalar timeStep) {
    releasePredictiveContacts();
    if (!getDispatchInfo().m_useContinuous) return;
    _sweeping.resize(0);
    for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
        btRigidBody* body = m_nonStaticRigidBodies[i];
        if (body->getCcdSquareMotionThreshold() != 0) _sweeping.push_back(body);
    }
    if (_sweeping.size() > 0) createPredictiveContactsInternal(&_sweeping[0], _sweeping.size(), timeStep);
}

}  // namespace engine
