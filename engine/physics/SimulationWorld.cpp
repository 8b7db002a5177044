/*
 * Steps a Bullet world with less work: solving is skipped when nothing can move, and only bodies
 * with a sweep threshold get predicted contacts. Within a step Bullet calls
 * createPredictiveContacts, then collision detection, calculateSimulationIslands, solveConstraints
 * and integrateTransforms. The island pass sets _solving from that step's manifolds and the solver
 * obeys it, so that order must hold. Adding and removing objects also updates the query tree, if
 * the world has one.
 */
#include "engine/physics/SimulationWorld.h"

namespace engine {

namespace {

// Contact solver passes per step; Bullet's default 10 buys stacking precision nothing here needs.
constexpr int SOLVER_ITERATIONS = 6;

bool Moves(const btCollisionObject& object) {
    return !object.isStaticOrKinematicObject();
}

// What Bullet's island pass does to a sleeping body touched by an awake kinematic one.
bool Wakes(const btCollisionObject& kinematic, const btCollisionObject& other) {
    // One direction only, so callers ask with the pair both ways round. Without contact response,
    // as on a trigger, a kinematic body wakes nothing.
    return kinematic.isKinematicObject() && kinematic.getActivationState() != ISLAND_SLEEPING &&
           kinematic.hasContactResponse() && Moves(other);
}

}  // namespace

SimulationWorld::SimulationWorld(btDispatcher* dispatcher, btBroadphaseInterface* broadphase,
                                 btConstraintSolver* solver, btCollisionConfiguration* configuration,
                                 bool queried)
    : btDiscreteDynamicsWorld(dispatcher, broadphase, solver, configuration),
      _queryTree(queried ? std::make_unique<SceneQueryTree>() : nullptr) {
    // Static geometry's boxes are refreshed by hand when it moves.
    setForceUpdateAllAabbs(false);
    getSolverInfo().m_numIterations = SOLVER_ITERATIONS;
}

void SimulationWorld::addCollisionObject(btCollisionObject* object, int group, int mask) {
    btDiscreteDynamicsWorld::addCollisionObject(object, group, mask);
    // Bullet's addRigidBody comes through this virtual call too, so bodies reach the tree without
    // an override of their own.
    if (_queryTree) _queryTree->Added(*object);
}

void SimulationWorld::removeCollisionObject(btCollisionObject* object) {
    // Bullet hands rigid bodies on to removeRigidBody.
    if (_queryTree && !btRigidBody::upcast(object)) _queryTree->Removed(*object);
    btDiscreteDynamicsWorld::removeCollisionObject(object);
}

void SimulationWorld::removeRigidBody(btRigidBody* body) {
    if (_queryTree) _queryTree->Removed(*body);
    btDiscreteDynamicsWorld::removeRigidBody(body);
}

void SimulationWorld::integrateTransforms(btScalar timeStep) {
    btTransform predicted;
    for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
        btRigidBody* body = m_nonStaticRigidBodies[i];
        // Reset even for sleeping bodies, hence ahead of the skip below.
        body->setHitFraction(1.0f);
        if (!body->isActive() || body->isStaticOrKinematicObject()) continue;
        body->predictIntegratedTransform(timeStep, predicted);
        body->proceedToTransform(predicted);
    }
}

void SimulationWorld::createPredictiveContacts(btScalar timeStep) {
    // Released before the early return, so switching continuous detection off leaves no stale
    // predicted contacts for the solver.
    releasePredictiveContacts();
    if (!getDispatchInfo().m_useContinuous) return;
    // Keeps its capacity, so later steps seldom allocate.
    _sweeping.resize(0);
    for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
        btRigidBody* body = m_nonStaticRigidBodies[i];
        if (body->getCcdSquareMotionThreshold() != 0) _sweeping.push_back(body);
    }
    if (_sweeping.size() > 0) createPredictiveContactsInternal(&_sweeping[0], _sweeping.size(), timeStep);
}

void SimulationWorld::saveKinematicState(btScalar timeStep) {
    // Velocity is distance over time, so a zero step would divide by zero.
    if (timeStep == btScalar(0)) return;
    const btVector3 still(0, 0, 0);
    // Over all objects, as Bullet: a body without mass counts as static and kinematic at once.
    for (int i = 0; i < m_collisionObjects.size(); ++i) {
        btRigidBody* body = btRigidBody::upcast(m_collisionObjects[i]);
        if (!body || body->getActivationState() == ISLAND_SLEEPING || !body->isKinematicObject()) continue;
        // A motion state may hold a new pose that only saveKinematicState fetches, so equal
        // transforms prove nothing there. Moving 0.5 units in 1/60 s gives 30 units a second;
        // saving also makes the two poses equal, so a body that then stays put is zeroed next
        // step.
        if (body->getMotionState() ||
            !(body->getInterpolationWorldTransform() == body->getWorldTransform())) {
            body->saveKinematicState(timeStep);
            continue;
        }
        body->setLinearVelocity(still);
        body->setAngularVelocity(still);
        body->setInterpolationLinearVelocity(still);
        body->setInterpolationAngularVelocity(still);
    }
}

bool SimulationWorld::AnythingToSolve() {
    // Joints and swept contacts only act on islands with an awake body.
    for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
        const btRigidBody* body = m_nonStaticRigidBodies[i];
        if (Moves(*body) && body->isActive()) return true;
    }
    const int manifolds = m_dispatcher1->getNumManifolds();
    for (int i = 0; i < manifolds; ++i) {
        const btPersistentManifold* manifold = m_dispatcher1->getManifoldByIndexInternal(i);
        const btCollisionObject& a = *manifold->getBody0();
        const btCollisionObject& b = *manifold->getBody1();
        // Contact points aren't counted: an empty manifold also leads to solving, which costs time
        // but loses no wake-up.
        if (Wakes(a, b) || Wakes(b, a)) return true;
    }
    return false;
}

void SimulationWorld::calculateSimulationIslands() {
    _solving = AnythingToSolve();
    if (_solving) btDiscreteDynamicsWorld::calculateSimulationIslands();
}

void SimulationWorld::solveConstraints(btContactSolverInfo& solverInfo) {
    // Islands were not rebuilt when _solving is false, so solving then would use outdated ones.
    if (_solving) btDiscreteDynamicsWorld::solveConstraints(solverInfo);
}

}  // namespace engine
