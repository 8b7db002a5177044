#pragma once

#include <btBulletDynamicsCommon.h>

#include <memory>
#include <unordered_map>

namespace engine {

class Collider;
class FilteringDispatcher;
class PhysicsWorld;

// Where presentation-only bodies fall, such as the bones of a corpse: a world of its own beside
// the match's, holding copies of the level's static solids (sharing their shapes) and those
// bodies while they are dynamic. Projectiles, queries, triggers and every body of the match's
// world never meet them, so what they do cannot change a match. Its bodies do not touch each
// other; they touch the static level as the layer matrix allows.
class CosmeticWorld {
public:
    CosmeticWorld(btCollisionConfiguration& configuration, const PhysicsWorld& owner);
    ~CosmeticWorld();

    void AddStatic(Collider& collider, btCollisionShape& shape, const btTransform& pose);
    // Resting bodies wake, since what holds them may have moved.
    void MoveStatic(const Collider& collider, const btTransform& pose);
    void RemoveStatic(const Collider& collider);

    void AddBody(btRigidBody& body);
    void RemoveBody(btRigidBody& body);

    void SetGravity(const btVector3& gravity);
    void Step(float deltaTime);
    btDiscreteDynamicsWorld& World() { return *_world; }

private:
    void WakeBodies();

    std::unique_ptr<FilteringDispatcher> _dispatcher;
    std::unique_ptr<btBroadphaseInterface> _broadphase;
    std::unique_ptr<btConstraintSolver> _solver;
    std::unique_ptr<btDiscreteDynamicsWorld> _world;
    std::unordered_map<const Collider*, std::unique_ptr<btCollisionObject>> _statics;
};

}  // namespace engine
