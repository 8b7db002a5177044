/*
 * Runs a second Bullet world in which bodies meet copies of static solids and nothing else. Each
 * static is a collision object owned here, keyed by its collider and borrowing the caller's shape,
 * while bodies stay the caller's. Adding, moving or removing a static wakes the bodies, and a step
 * does no work while only statics are present.
 */
#include "engine/physics/CosmeticWorld.h"

#include "engine/physics/BodyLink.h"
#include "engine/physics/FilteringDispatcher.h"
#include "engine/physics/PhysicsSolver.h"
#include "engine/physics/SimulationWorld.h"

namespace engine {

namespace {

// Bodies pair with the static level only: fallen figures heaped together are the costliest
// contacts to solve and nobody plays with them.
constexpr int BODY_GROUP = btBroadphaseProxy::DefaultFilter;
constexpr int STATIC_GROUP = btBroadphaseProxy::StaticFilter;

}  // namespace

CosmeticWorld::CosmeticWorld(btCollisionConfiguration& configuration, const PhysicsWorld& owner)
    : _dispatcher(std::make_unique<FilteringDispatcher>(&configuration, owner)),
      _broadphase(std::make_unique<btDbvtBroadphase>()),
      _solver(std::make_unique<PhysicsSolver>()),
      _world(std::make_unique<SimulationWorld>(_dispatcher.get(), _broadphase.get(), _solver.get(),
                                               &configuration, false)) {}

CosmeticWorld::~CosmeticWorld() {
    // The map is declared after the world and so dies first; the world must let go of the objects
    // before that.
    for (const auto& [collider, object] : _statics) _world->removeCollisionObject(object.get());
}

void CosmeticWorld::AddStatic(Collider& collider, btCollisionShape& shape, const btTransform& pose) {
    // A collider added twice replaces its object; otherwise emplace would refuse the second one
    // and free it while the world still pointed at it.
    RemoveStatic(collider);
    auto object = std::make_unique<btCollisionObject>();
    object->setCollisionShape(&shape);
    object->setFriction(BodyLink::FRICTION);
    BodyLink::Tag(*object, collider);
    object->setWorldTransform(pose);
    object->setInterpolationWorldTransform(pose);
    object->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT);
    object->forceActivationState(ISLAND_SLEEPING);
    _world->addCollisionObject(object.get(), STATIC_GROUP, BODY_GROUP);
    _statics.emplace(&collider, std::move(object));
    WakeBodies();
}

void CosmeticWorld::MoveStatic(const Collider& collider, const btTransform& pose) {
    const auto at = _statics.find(&collider);
    if (at == _statics.end()) return;
    at->second->setWorldTransform(pose);
    at->second->setInterpolationWorldTransform(pose);
    // The broadphase pairs objects by a stored box, which must follow the new pose.
    _world->updateSingleAabb(at->second.get());
    WakeBodies();
}

void CosmeticWorld::RemoveStatic(const Collider& collider) {
    const auto at = _statics.find(&collider);
    if (at == _statics.end()) return;
    _world->removeCollisionObject(at->second.get());
    _statics.erase(at);
    WakeBodies();
}

void CosmeticWorld::AddBody(btRigidBody& body) {
    // Both masks must accept: a body has group 1 and mask 2, so body against body gives 1 & 2 = 0.
    _world->addRigidBody(&body, BODY_GROUP, STATIC_GROUP);
}

void CosmeticWorld::RemoveBody(btRigidBody& body) {
    _world->removeRigidBody(&body);
}

void CosmeticWorld::SetGravity(const btVector3& gravity) {
    _world->setGravity(gravity);
}

void CosmeticWorld::Step(float deltaTime) {
    // With 40 statics, a count of 40 means no bodies; one body makes it 41.
    if (_world->getNumCollisionObjects() == static_cast<int>(_statics.size())) return;
    // Zero substeps makes Bullet take one step of the whole deltaTime.
    _world->stepSimulation(deltaTime, 0, deltaTime);
}

// A sleeping body is not moved by the step, so without this it would hang in the air once its
// floor was gone.
void CosmeticWorld::WakeBodies() {
    btCollisionObjectArray& objects = _world->getCollisionObjectArray();
    for (int i = 0; i < objects.size(); ++i) {
        if (!objects[i]->isStaticObject()) objects[i]->activate();
    }
}

}  // namespace engine
