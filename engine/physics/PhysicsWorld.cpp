/*
 * Keeps a Bullet world in step with the engine's components and answers queries against it.
 * Components enlist and wait in pending lists; BuildPending places colliders first, then rebuilds
 * the bodies they joined, then the assemblies. FixedStep carries transforms in, flies projectiles,
 * steps Bullet, writes poses back and reports contacts. A body that has been built is in Bullet's
 * main world, in the cosmetic world, in a kinematic assembly, or traced by sweeps outside them
 * all. Change stamps and the settings last applied let a step pass over unchanged objects cheaply.
 */
#include "engine/physics/PhysicsWorld.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <stdexcept>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/physics/BodyLink.h"
#include "engine/physics/BulletMath.h"
#include "engine/physics/CharacterJoint.h"
#include "engine/physics/ContactReporter.h"
#include "engine/physics/CosmeticWorld.h"
#include "engine/physics/FilteringDispatcher.h"
#include "engine/physics/KinematicAssembly.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/PhysicsAllocator.h"
#include "engine/physics/PhysicsSolver.h"
#include "engine/physics/RaycastHit.h"
#include "engine/physics/SceneQuery.h"
#include "engine/physics/SimulationWorld.h"

namespace engine {

namespace {

// Seconds a dynamic body must stay nearly still before it falls asleep.
constexpr float SLEEP_DELAY = 0.5f;
// How far a projectile's step may stray from its measured line of flight (rounding, not turns).
constexpr btScalar FLIGHT_MARGIN = 0.01f;

// Bullet pairs two objects only where each one's group is in the other's mask. Contacts need a
// dynamic body and triggers something that moves, so static and kinematic solids never pair:
// fighters' kinematic limbs against the floor and each other are most of an arena's close pairs.
struct BroadphaseFilter {
    int Group;
    int Mask;
};
constexpr int SOLIDS = btBroadphaseProxy::StaticFilter | btBroadphaseProxy::KinematicFilter;
constexpr BroadphaseFilter TRIGGER_FILTER{btBroadphaseProxy::SensorTrigger, btBroadphaseProxy::AllFilter};
constexpr BroadphaseFilter DYNAMIC_FILTER{btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter};
// AllFilter has every bit set, so the exclusive or clears just the two solid bits. A static object
// (group 2) fails against this mask, so the two never pair; a dynamic body (group 1) passes it and
// itself accepts everything, so those two do.
constexpr BroadphaseFilter KINEMATIC_FILTER{btBroadphaseProxy::KinematicFilter,
                                            btBroadphaseProxy::AllFilter ^ SOLIDS};
constexpr BroadphaseFilter STATIC_FILTER{btBroadphaseProxy::StaticFilter,
                                         btBroadphaseProxy::AllFilter ^ SOLIDS};

// Bit for bit first, as nearly always, then float by float for the keys that differ only in the
// sign of a zero: every collider's shape key is checked every step.
template <size_t N>
bool SameKey(const std::array<float, N>& a, const std::array<float, N>& b) {
    // Also settles keys that hold a NaN: equal bits count as the same key, where the comparison
    // below would find a difference at every step and rebuild the collider each time.
    if (std::memcmp(a.data(), b.data(), sizeof(float) * N) == 0) return true;
    return a == b;
}

template <class T>
void Erase(std::vector<T*>& list, const T* item) {
    // Removes every occurrence and keeps the order of the rest. An item that is not listed is no
    // error, so Delist can call this without asking whether the object was pending.
    list.erase(std::remove(list.begin(), list.end(), item), list.end());
}

QueryFilter FilterFor(uint32_t layerMask, QueryTriggerInteraction triggers, bool hitTriggersByDefault) {
    // UseGlobal takes the world's switch, Collide reports triggers whatever the switch says, and
    // any other choice leaves them out.
    const bool hitTriggers = triggers == QueryTriggerInteraction::UseGlobal
                                 ? hitTriggersByDefault
                                 : triggers == QueryTriggerInteraction::Collide;
    return {layerMask, hitTriggers};
}

SceneQueryTree& QueryTreeOf(btDiscreteDynamicsWorld& world) {
    // The cast is unchecked. It holds because the constructor makes _world as a SimulationWorld
    // and the callers here pass no other world.
    return static_cast<SimulationWorld&>(world).QueryTree();
}

// Bullet's pools are in place before its first object is made.
std::unique_ptr<btCollisionConfiguration> NewConfiguration() {
    PhysicsAllocator::Install();
    return std::make_unique<btDefaultCollisionConfiguration>();
}

}  // namespace

// Bullet's world keeps plain pointers to the dispatcher, broadphase, solver and configuration, so
// these have to exist before it and outlive it.
PhysicsWorld::PhysicsWorld()
    : _configuration(NewConfiguration()),
      _dispatcher(std::make_unique<FilteringDispatcher>(_configuration.get(), *this)),
      _broadphase(std::make_unique<btDbvtBroadphase>()),
      _solver(std::make_unique<PhysicsSolver>()),
      _world(std::make_unique<SimulationWorld>(_dispatcher.get(), _broadphase.get(), _solver.get(),
                                               _configuration.get(), true)),
      _contacts(std::make_unique<ContactReporter>()),
      _cosmetic(std::make_unique<CosmeticWorld>(*_configuration, *this)) {
    // A moving body's broadphase box reaches half its size ahead in the direction it moves, so
    // walking fighters and flying bullets re-enter the tree and look for new pairs less often.
    static_cast<btDbvtBroadphase&>(*_broadphase).setVelocityPrediction(0.5f);
    // Bullet keeps this delay for all worlds; ours all use the same.
    gDeactivationTime = SLEEP_DELAY;
    UpdateGravity();
}

PhysicsWorld::~PhysicsWorld() {
    // The loops run over copies because Delist erases from the lists themselves. Joints go first,
    // since a constraint refers to its bodies; bodies go before colliders, since they use shapes
    // that the colliders own.
    for (CharacterJoint* joint : std::vector<CharacterJoint*>(_joints)) Delist(*joint);
    for (Rigidbody* body : std::vector<Rigidbody*>(_bodies)) Delist(*body);
    for (Collider* collider : std::vector<Collider*>(_colliders)) Delist(*collider);
    _assemblies.clear();
}

PhysicsWorld& PhysicsWorld::Current() {
    PhysicsWorld* world = CurrentOrNull();
    if (!world) throw std::logic_error("no physics world: add a PhysicsWorld module to the engine first");
    return *world;
}

// Null both when there is no engine and when the engine has no such module.
PhysicsWorld* PhysicsWorld::CurrentOrNull() {
    Engine* engine = Engine::CurrentOrNull();
    return engine ? engine->GetModule<PhysicsWorld>() : nullptr;
}

void PhysicsWorld::FixedStep(float deltaTime) {
    // This also keeps zero out of _stepLength, by which ApplySettings divides.
    if (deltaTime <= 0.0f) return;
    _stepLength = deltaTime;
    // Transforms go in before the query tree is refreshed, so the sweeps in Fly meet objects where
    // this step finds them.
    SyncTransforms();
    QueryTreeOf(*_world).Refresh();
    // Projectiles fly before Bullet's step, so an impulse that Strike gives to a body is already
    // in its velocity when the step moves it.
    for (Rigidbody* body : _bodies) {
        if (body->_traced) Fly(*body, deltaTime);
    }
    // With no substeps allowed, Bullet takes a single step of exactly deltaTime and carries no
    // leftover time over to the next call.
    _world->stepSimulation(deltaTime, 0, deltaTime);
    // Nothing of the match depends on cosmetic bodies, so a run that draws nothing leaves them be.
    _cosmeticStepped = Engine::Current().Drawing();
    if (_cosmeticStepped) _cosmetic->Step(deltaTime);
    for (Rigidbody* body : _bodies) {
        if (body->_body) {
            WriteBack(*body);
        } else {
            // Nothing here can carry out the move, and a request left standing would take effect
            // in some later step.
            body->_movePosition.reset();
            body->_moveRotation.reset();
        }
    }
    // Dispatch comes after every write-back, so whatever it calls finds transforms at the end of
    // the step and does not run inside the loop over _bodies.
    _contacts->Collect(*_dispatcher);
    _contacts->Dispatch(Engine::Current());
}

// The order matters. Gravity comes first because ApplySettings compares against it. Pending
// objects are built so that there are bodies to set. Settings and shape checks may queue bodies
// again, and only after those are rebuilt are poses pushed into Bullet.
void PhysicsWorld::SyncTransforms() {
    UpdateGravity();
    BuildPending();
    for (Rigidbody* body : _bodies) {
        if (body->_assembly) {
            KeepInAssembly(*body);
        } else {
            ApplySettings(*body);
        }
    }
    // Colliders keep the scale they were built for until some transform's scale or parent is set.
    const uint64_t scaleClock = Transform::ScaleClock();
    const bool scalesSet = scaleClock != _scaleClock;
    _scaleClock = scaleClock;
    for (size_t i = 0; i < _colliders.size(); ++i) SyncCollider(*_colliders[i], scalesSet);
    // Picks up what the passes above queued: bodies whose kind changed, members that left an
    // assembly, bodies whose colliders were placed anew.
    BuildPending();
    // Members of an assembly have no body of their own: the assembly places them all at once.
    for (Rigidbody* body : _bodies) {
        if (body->_body) SyncBody(*body);
    }
    for (const auto& assembly : _assemblies) assembly->Follow();
    // Joints need their bodies in place, so they come last. Those let go by ReleaseJoints during a
    // rebuild can engage again here.
    EngageJoints();
}

// A new layer can change what MayTouch answers, so each of the object's colliders has its cached
// pair work dropped and its neighbours woken.
void PhysicsWorld::LayerChanged(GameObject& object) {
    // Over the object's own list: a list of its colliders would cost a heap block per change.
    for (const auto& component : object.Components()) {
        const auto* collider = dynamic_cast<const Collider*>(component.get());
        if (collider && collider->_world == this) RefreshPairs(BodyLink::SimulationObject(*collider));
    }
}

void PhysicsWorld::UpdateGravity() {
    const Engine* engine = Engine::CurrentOrNull();
    // With no current engine the world falls back to 9.81 downwards. An unchanged value returns
    // before either Bullet world is touched.
    const Vector3 gravity = engine ? engine->Settings().Physics.Gravity : Vector3(0.0f, -9.81f, 0.0f);
    if (gravity == _gravity) return;
    _gravity = gravity;
    _world->setGravity(ToBullet(gravity));
    _cosmetic->SetGravity(ToBullet(gravity));
}

// ---------------------------------------------------------------- membership

void PhysicsWorld::Enlist(Collider& collider) {
    // Nothing is built yet. The shape is made at the next BuildPending, so several changes to a
    // new collider before then cost one build.
    collider._world = this;
    _colliders.push_back(&collider);
    collider._pending = true;
    _pendingColliders.push_back(&collider);
}

void PhysicsWorld::Delist(Collider& collider) {
    Erase(_colliders, &collider);
    Erase(_pendingColliders, &collider);
    // Whatever uses the shape is taken out before the shape is freed. Detaching goes through
    // RemoveBody, which queues the former body for a rebuild without this collider.
    RemoveOwnObject(collider);
    DetachFromBody(collider);
    collider._rigidbody = nullptr;
    collider._shape.reset();
    collider._pending = false;
    collider._world = nullptr;
    // Ignored pairs are stored by instance id and go with the collider; enlisted again, it starts
    // with none.
    std::erase_if(_ignored, [id = collider.InstanceId()](const PairKey& key) {
        return key.Low == id || key.High == id;
    });
}

void PhysicsWorld::Enlist(Rigidbody& body) {
    body._world = this;
    _bodies.push_back(&body);
    // _dirty means that the body is on _pendingBodies. RemoveBody relies on it to queue a body
    // only once, so the flag and the push belong together.
    body._dirty = true;
    _pendingBodies.push_back(&body);
    // Takes over the memory of a list left by an earlier body, so filling it need not go to the
    // heap.
    if (body._colliders.capacity() == 0 && !_spareColliderLists.empty()) {
        body._colliders.swap(_spareColliderLists.back());
        _spareColliderLists.pop_back();
    }
    // Colliders already below the body now move with it.
    RehomeColliders(*body.GetGameObject());
}

void PhysicsWorld::RehomeColliders(const GameObject& object) {
    // An inactive object ends the descent for everything below it.
    if (!object.ActiveInHierarchy()) return;
    for (const auto& component : object.Components()) {
        auto* collider = dynamic_cast<Collider*>(component.get());
        // Colliders already pending are passed over, which keeps each one in the list once. The
        // rest are queued so that PlaceCollider looks for their nearest body anew.
        if (!collider || collider->_world != this || collider->_pending) continue;
        collider->_pending = true;
        _pendingColliders.push_back(collider);
    }
    for (const Transform* child : object.GetTransform()->Children()) RehomeColliders(*child->GetGameObject());
}

void PhysicsWorld::Delist(Rigidbody& body) {
    // Comes first, while _world is still set: RemoveBody may queue the body for a rebuild, and the
    // second Erase below takes it off that list again.
    RemoveBody(body);
    Erase(_bodies, &body);
    Erase(_pendingBodies, &body);
    // All colliders are searched, not just the body's own list, because triggers below the body
    // point to it without being in that list. Once queued, each finds another body higher up or
    // becomes static.
    for (Collider* collider : _colliders) {
        if (collider->_rigidbody != &body) continue;
        collider->_rigidbody = nullptr;
        if (!collider->_pending) {
            collider->_pending = true;
            _pendingColliders.push_back(collider);
        }
    }
    body._colliders.clear();
    // The emptied list keeps its memory and waits for the next body that has none.
    if (body._colliders.capacity() > 0) _spareColliderLists.push_back(std::move(body._colliders));
    // The velocities stay with the component, and RebuildBody starts a new Bullet body from them
    // if this one is enlisted again.
    if (body._body) {
        body._velocity = FromBullet(body._body->getLinearVelocity());
        body._angularVelocity = FromBullet(body._body->getAngularVelocity());
    }
    body._body.reset();
    body._compound.reset();
    body._dirty = false;
    body._world = nullptr;
}

void PhysicsWorld::Enlist(CharacterJoint& joint) {
    joint._world = this;
    _joints.push_back(&joint);
}

void PhysicsWorld::Delist(CharacterJoint& joint) {
    joint.Release();
    Erase(_joints, &joint);
    joint._world = nullptr;
}

void PhysicsWorld::EngageJoints() {
    for (CharacterJoint* joint : _joints) {
        // Asked at every sync, so a joint that cannot engage yet simply gets another chance at the
        // next one.
        if (joint->MayEngage()) joint->Engage(*_world, _cosmetic->World());
    }
}

// Bullet's constraints refer to their bodies, so they must be gone before the body leaves its
// world. The joints themselves stay listed for EngageJoints.
void PhysicsWorld::ReleaseJoints(const btRigidBody& body) {
    for (CharacterJoint* joint : _joints) {
        if (joint->Holds(body)) joint->Release();
    }
}

void PhysicsWorld::BuildPending() {
    // Colliders go before bodies: PlaceCollider adds to a body's list and queues the body, so
    // RebuildBody sees the complete list. Three new colliders on one body cost three placements
    // but one rebuild.
    while (!_pendingColliders.empty()) {
        Collider* collider = _pendingColliders.back();
        _pendingColliders.pop_back();
        collider->_pending = false;
        PlaceCollider(*collider);
    }
    while (!_pendingBodies.empty()) {
        Rigidbody* body = _pendingBodies.back();
        _pendingBodies.pop_back();
        RebuildBody(*body);
    }
    // Last, because rebuilding a body may have put it into an assembly.
    RebuildAssemblies();
}

void PhysicsWorld::RebuildAssemblies() {
    for (auto at = _assemblies.begin(); at != _assemblies.end();) {
        KinematicAssembly& assembly = **at;
        if (!assembly.Changed()) {
            ++at;
            continue;
        }
        // Neighbours are woken while the assembly's old broadphase pairs still tell which they
        // are.
        if (assembly.Body() && assembly.Body()->isInWorld()) WakeTouching(*assembly.Body());
        if (assembly.Empty()) {
            assembly.Retire();
            // Kept for JoinAssembly, which resets a spare one to its new parent instead of making
            // another. The erase returns the next entry, so this branch does not advance by
            // itself.
            _spareAssemblies.push_back(std::move(*at));
            at = _assemblies.erase(at);
            continue;
        }
        assembly.Rebuild(KINEMATIC_FILTER.Group, KINEMATIC_FILTER.Mask);
        ++at;
    }
}

bool PhysicsWorld::JoinAssembly(Rigidbody& body) {
    const Transform* parent = body.GetTransform()->Parent();
    // Only a kinematic body with solid colliders and a parent qualifies, and not one that
    // KeepInAssembly marked for moving on its own. Members are grouped by parent transform: five
    // limbs under one parent share one assembly.
    if (!body.IsKinematic || body._standalone || body._colliders.empty() || !parent) return false;
    auto at = std::find_if(_assemblies.begin(), _assemblies.end(),
                           [parent](const auto& assembly) { return &assembly->Parent() == parent; });
    if (at == _assemblies.end()) {
        if (_spareAssemblies.empty()) {
            _assemblies.push_back(std::make_unique<KinematicAssembly>(*parent, *_world));
        } else {
            _assemblies.push_back(std::move(_spareAssemblies.back()));
            _spareAssemblies.pop_back();
            _assemblies.back()->Reset(*parent);
        }
        at = _assemblies.end() - 1;
    }
    // The body is dirty here, so RemoveBody has already taken any Bullet body out of its world and
    // it can be freed. The velocities are zeroed so that a body made later by RebuildBody starts
    // from rest.
    if (body._body) {
        body._velocity = Vector3(0.0f);
        body._angularVelocity = Vector3(0.0f);
        body._body.reset();
        body._compound.reset();
    }
    body._stepStartVelocity = Vector3(0.0f);
    body._assembly = at->get();
    body._assembly->Add(body);
    body._dirty = false;
    return true;
}

void PhysicsWorld::PlaceCollider(Collider& collider) {
    // Bullet holds shapes by plain pointer, so the object or body using the old shape leaves the
    // simulation before the shape is freed.
    RemoveOwnObject(collider);
    DetachFromBody(collider);
    collider._shape.reset();
    Rigidbody* home = nullptr;
    // A mesh collider never joins a body, even below one. It keeps an object of its own, which is
    // static.
    if (!dynamic_cast<MeshCollider*>(&collider)) {
        // The nearest enlisted body wins, starting at the collider's own object. A collider on a
        // hand without a body, below an arm that has one and a torso that has one, joins the arm.
        for (Transform* node = collider.GetTransform(); node && !home; node = node->Parent()) {
            Rigidbody* body = node->GetGameObject()->GetComponent<Rigidbody>();
            if (body && body->_world == this) home = body;
        }
    }
    const Vector3 scale = collider.GetTransform()->LossyScale();
    try {
        collider._shape = collider.BuildShape(scale);
    } catch (const std::exception& error) {
        Log::Error(error.what());
        // The collider is left without shape, object or body, and SyncCollider passes over it
        // until something queues it again.
        return;
    }
    collider._shape->setUserPointer(&collider);
    // What the shape was built from. SyncCollider and FollowTransform compare against these and
    // place the collider anew when one differs.
    collider._builtKey = collider.Key();
    collider._builtScale = scale;
    collider._builtTrigger = collider.IsTrigger;
    collider._syncedStamp = collider.GetTransform()->WorldChangeStamp();
    collider._rigidbody = home;
    // Triggers stay out of a body's shape, where they would act as solid parts of it, and get an
    // object of their own even below a body.
    if (home && !collider.IsTrigger) {
        home->_colliders.push_back(&collider);
        // Takes the body out and queues it, so that RebuildBody remakes its shape with this
        // collider included.
        RemoveBody(*home);
    } else {
        BuildOwnObject(collider);
    }
}

void PhysicsWorld::BuildOwnObject(Collider& collider) {
    auto object = std::make_unique<btCollisionObject>();
    object->setCollisionShape(collider._shape.get());
    object->setFriction(BodyLink::FRICTION);
    BodyLink::Tag(*object, collider);
    const Transform* transform = collider.GetTransform();
    collider._placedPosition = transform->Position();
    collider._placedRotation = transform->Rotation();
    const btTransform pose = BodyLink::ShapePose(collider, collider._placedPosition, collider._placedRotation,
                                                 collider._builtScale);
    object->setWorldTransform(pose);
    object->setInterpolationWorldTransform(pose);
    int flags = collider.IsTrigger ? btCollisionObject::CF_NO_CONTACT_RESPONSE : 0;
    // A solid collider with a body never gets here, so this marks a trigger below a body. It is
    // kinematic and kept awake because it travels. Everything else is static and starts asleep,
    // which does not stop Bullet from testing it against awake objects.
    const bool moving = collider._rigidbody != nullptr;
    flags |= moving ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT;
    object->setCollisionFlags(flags);
    object->forceActivationState(moving ? DISABLE_DEACTIVATION : ISLAND_SLEEPING);
    const BroadphaseFilter filter = collider.IsTrigger ? TRIGGER_FILTER
                                    : moving           ? KINEMATIC_FILTER
                                                       : STATIC_FILTER;
    _world->addCollisionObject(object.get(), filter.Group, filter.Mask);
    // Cosmetic bodies live in a world of their own and would fall through the level, so that world
    // gets the static solids as well.
    if (!moving && !collider.IsTrigger) _cosmetic->AddStatic(collider, *collider._shape, pose);
    collider._object = std::move(object);
}

void PhysicsWorld::RemoveOwnObject(Collider& collider) {
    if (!collider._object) return;
    _cosmetic->RemoveStatic(collider);
    // Must come before the removal, which takes away the broadphase pairs that WakeTouching reads.
    // A crate asleep on this object would otherwise stay hanging in the air.
    WakeTouching(*collider._object);
    _world->removeCollisionObject(collider._object.get());
    collider._object.reset();
}

void PhysicsWorld::DetachFromBody(Collider& collider) {
    Rigidbody* body = collider._rigidbody;
    if (!body) return;
    auto& colliders = body->_colliders;
    const auto at = std::find(colliders.begin(), colliders.end(), &collider);
    // A trigger knows its body but is not in the body's list, so its leaving does not cost the
    // body a rebuild.
    if (at != colliders.end()) {
        colliders.erase(at);
        RemoveBody(*body);
    }
    collider._rigidbody = nullptr;
}

// ---------------------------------------------------------------- bodies

void PhysicsWorld::RemoveBody(Rigidbody& body) {
    // One counter serves the whole world and rises at removals and rebuilds alike, so no two
    // changes share a number.
    body._rebuiltAt = ++_bodyChanges;
    // The body leaves the simulation until its compound is rebuilt, so nothing reads stale shapes.
    if (body._assembly) {
        body._assembly->Remove(body);
        body._assembly = nullptr;
    }
    if (body._inWorld) {
        // Joints go before the body they refer to, and neighbours are woken while the body still
        // has broadphase pairs.
        ReleaseJoints(*body._body);
        WakeTouching(*body._body);
        _world->removeRigidBody(body._body.get());
        body._inWorld = false;
    }
    if (body._cosmetic) {
        ReleaseJoints(*body._body);
        _cosmetic->RemoveBody(*body._body);
        body._cosmetic = false;
    }
    body._traced = false;
    // Queues the body once, however many of its colliders change before the next BuildPending.
    if (!body._dirty && body._world == this) {
        body._dirty = true;
        _pendingBodies.push_back(&body);
    }
}

void PhysicsWorld::RebuildBody(Rigidbody& body) {
    body._rebuiltAt = ++_bodyChanges;
    if (JoinAssembly(body)) return;
    if (body._inWorld) {
        _world->removeRigidBody(body._body.get());
        body._inWorld = false;
    }
    if (body._cosmetic) {
        _cosmetic->RemoveBody(*body._body);
        body._cosmetic = false;
    }
    const Transform* transform = body.GetTransform();
    // Pose and stamp are noted as already synced, so SyncBody does not take the pose set below for
    // a move by hand.
    body._placedPosition = transform->Position();
    body._placedRotation = transform->Rotation();
    body._syncedStamp = transform->WorldChangeStamp();
    const btTransform objectPose = MakeTransform(body._placedPosition, body._placedRotation);
    const btTransform toObject = objectPose.inverse();
    const auto localPose = [&](const Collider& collider) {
        const Transform* own = collider.GetTransform();
        return toObject *
               BodyLink::ShapePose(collider, own->Position(), own->Rotation(), collider._builtScale);
    };
    btCollisionShape* shape = nullptr;
    btTransform offset = btTransform::getIdentity();
    std::unique_ptr<btCompoundShape> compound;
    // A lone collider needs no compound: its shape is used directly and the body is shifted
    // instead. With the object at (0, 1, 0) and a sphere centred 0.5 above it, the Bullet body
    // sits at (0, 1.5, 0), and the offset kept below leads back to the object's pose.
    if (body._colliders.size() == 1) {
        offset = localPose(*body._colliders.front());
        shape = body._colliders.front()->_shape.get();
    } else {
        // A body without colliders comes this way too and gets an empty compound, since Bullet's
        // addRigidBody passes over a body that has no shape.
        compound = std::make_unique<btCompoundShape>(false);
        for (Collider* collider : body._colliders)
            compound->addChildShape(localPose(*collider), collider->_shape.get());
        shape = compound.get();
    }
    body._offsetPosition = FromBullet(offset.getOrigin());
    body._offsetRotation = FromBullet(offset.getRotation());
    if (!body._body) {
        // The mass given here does not last, as ApplySettings sets the real one below. There is no
        // motion state because poses are written and read directly.
        btRigidBody::btRigidBodyConstructionInfo info(1.0f, nullptr, shape);
        info.m_friction = BodyLink::FRICTION;
        body._body = std::make_unique<btRigidBody>(info);
        BodyLink::Tag(*body._body, body);
        body._body->setLinearVelocity(ToBullet(body._velocity));
        body._body->setAngularVelocity(ToBullet(body._angularVelocity));
    } else {
        // An existing body keeps its velocities through the rebuild; only the shape is exchanged.
        body._body->setCollisionShape(shape);
    }
    // Only now that the body points to the new shape may the old compound be freed.
    body._compound = std::move(compound);
    const btTransform pose = objectPose * offset;
    body._body->setWorldTransform(pose);
    body._body->setInterpolationWorldTransform(pose);
    // A marker rather than a mass: it differs from the component's, so ApplySettings sends mass,
    // gravity, constraints and collision mode again.
    body._applied.Mass = -1.0f;
    body._dirty = false;
    // Set before ApplySettings, which would otherwise find it at odds with Traces and take the
    // body out again.
    body._traced = Traces(body);
    ApplySettings(body);
    body._body->forceActivationState(body._applied.IsKinematic ? DISABLE_DEACTIVATION : ACTIVE_TAG);
    // A traced body enters no world. Fly moves it, using the gravity and damping applied above.
    if (body._traced) return;
    if (FallsApart(body)) {
        _cosmetic->AddBody(*body._body);
        body._cosmetic = true;
        return;
    }
    // The body is added last, with mass and flags settled, because Bullet files it by kind on
    // entry and the filter has to agree with that kind.
    const BroadphaseFilter filter = body._applied.IsKinematic ? KINEMATIC_FILTER : DYNAMIC_FILTER;
    _world->addRigidBody(body._body.get(), filter.Group, filter.Mask);
    body._inWorld = true;
}

void PhysicsWorld::KeepInAssembly(Rigidbody& body) {
    const bool travelling = body._movePosition || body._moveRotation;
    // A body that is asked to move on its own cannot share the assembly's pose. The mark makes
    // JoinAssembly refuse it, so the rebuild gives it a Bullet body and SyncBody carries out the
    // waiting move in the same sync.
    if (travelling) body._standalone = true;
    // After a change of parent, the rebuild can put the body into the new parent's assembly.
    if (travelling || !body.IsKinematic || body.GetTransform()->Parent() != &body._assembly->Parent()) {
        RemoveBody(body);
    }
}

void PhysicsWorld::ApplySettings(Rigidbody& body) {
    btRigidBody* rigid = body._body.get();
    // A dirty body is out of the simulation and gets its settings when RebuildBody calls this.
    if (!rigid || body._dirty) return;
    // The cosmetic test counts only for a body that is in one of the two worlds. During
    // RebuildBody neither flag is set yet, and a traced body has neither.
    if (body._traced != Traces(body) ||
        ((body._inWorld || body._cosmetic) && body._cosmetic != FallsApart(body))) {
        // Projectiles fly and cosmetic bodies fall outside Bullet's world: a change of kind moves
        // the body in or out.
        RemoveBody(body);
        return;
    }
    Rigidbody::Applied& applied = body._applied;
    // Bullet holds every setting already: the usual case, told before anything is copied.
    if (applied == body.Wanted(_gravity)) return;
    const Rigidbody::Applied before = applied;
    if (applied.IsKinematic != body.IsKinematic && applied.Mass >= 0.0f && body._inWorld) {
        // Bullet sorts bodies by kind when they enter the world.
        RemoveBody(body);
        return;
    }
    const bool massChanged = applied.Mass != body.Mass || applied.IsKinematic != body.IsKinematic;
    if (massChanged) {
        const bool wasKinematic = applied.IsKinematic;
        applied.Mass = body.Mass;
        applied.IsKinematic = body.IsKinematic;
        // A body with no mass would be static geometry to Bullet.
        const btScalar mass = body.IsKinematic ? 0.0f : std::max(body.Mass, 1e-4f);
        btVector3 inertia(0, 0, 0);
        if (!body.IsKinematic) {
            if (!body._colliders.empty()) {
                rigid->getCollisionShape()->calculateLocalInertia(mass, inertia);
            } else {
                // With no shape to derive it from, the inertia is a tenth of the mass about each
                // axis: mass 2 gives 0.2. Left at zero, Bullet would treat the body as unable to
                // turn.
                inertia.setValue(mass * 0.1f, mass * 0.1f, mass * 0.1f);
            }
        }
        rigid->setMassProps(mass, inertia);
        // With the same inertia about every axis the spin never precesses: the implicit gyroscopic
        // solve would only compute a zero torque.
        const bool evenInertia = inertia.x() == inertia.y() && inertia.y() == inertia.z();
        rigid->setFlags(evenInertia ? rigid->getFlags() & ~BT_ENABLE_GYROSCOPIC_FORCE_IMPLICIT_BODY
                                    : rigid->getFlags() | BT_ENABLE_GYROSCOPIC_FORCE_IMPLICIT_BODY);
        int flags = rigid->getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT;
        if (body.IsKinematic) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
        rigid->setCollisionFlags(flags);
        if (wasKinematic != body.IsKinematic) {
            // A frozen body starts moving again from rest.
            rigid->setLinearVelocity(btVector3(0, 0, 0));
            rigid->setAngularVelocity(btVector3(0, 0, 0));
        }
        // The inertia in world axes derives from the local one just set, so it is worked out again
        // at once.
        rigid->updateInertiaTensor();
        // These odd values make the constraint and collision mode blocks below run again even if
        // the component's settings stayed the same. The sweep sizes depend on the shape, which a
        // rebuild may have changed.
        applied.Constraints = static_cast<RigidbodyConstraints>(~0u);
        applied.CollisionDetectionMode = static_cast<CollisionDetectionMode>(-1);
    }
    if (applied.Drag != body.Drag || applied.AngularDrag != body.AngularDrag) {
        applied.Drag = body.Drag;
        applied.AngularDrag = body.AngularDrag;
        // v / (1 + drag * dt) per step, as Bullet's (1 - damping)^dt.
        const auto damping = [this](float drag) {
            // With drag 1 and a step of 0.02, kept is 1 / 1.02 = 0.980. Raised to the 50th power
            // that is about 0.372, so the damping is 0.628, and Bullet's 0.372^0.02 gives the
            // 0.980 back. Negative drag counts as none.
            const float kept = 1.0f / (1.0f + std::max(drag, 0.0f) * _stepLength);
            return 1.0f - std::pow(kept, 1.0f / _stepLength);
        };
        rigid->setDamping(damping(body.Drag), damping(body.AngularDrag));
    }
    // Bullet stores a body's gravity as a force, mass times acceleration, so a new mass needs it
    // set again. The flag keeps Bullet's world from putting its own gravity on the body when it is
    // added.
    if (applied.UseGravity != body.UseGravity || applied.Gravity != _gravity || massChanged) {
        applied.UseGravity = body.UseGravity;
        applied.Gravity = _gravity;
        int flags = rigid->getFlags() & ~BT_DISABLE_WORLD_GRAVITY;
        if (!body.UseGravity) flags |= BT_DISABLE_WORLD_GRAVITY;
        rigid->setFlags(flags);
        rigid->setGravity(body.UseGravity ? ToBullet(_gravity) : btVector3(0, 0, 0));
    }
    if (applied.Constraints != body.Constraints) {
        applied.Constraints = body.Constraints;
        // Zero holds an axis still and one leaves it free: FreezePositionY alone gives (1, 0, 1).
        const auto factor = [&](RigidbodyConstraints flag) {
            return HasConstraint(body.Constraints, flag) ? 0.0f : 1.0f;
        };
        rigid->setLinearFactor(btVector3(factor(RigidbodyConstraints::FreezePositionX),
                                         factor(RigidbodyConstraints::FreezePositionY),
                                         factor(RigidbodyConstraints::FreezePositionZ)));
        rigid->setAngularFactor(btVector3(factor(RigidbodyConstraints::FreezeRotationX),
                                          factor(RigidbodyConstraints::FreezeRotationY),
                                          factor(RigidbodyConstraints::FreezeRotationZ)));
    }
    if (applied.CollisionDetectionMode != body.CollisionDetectionMode) {
        applied.CollisionDetectionMode = body.CollisionDetectionMode;
        // A threshold of zero turns Bullet's swept test off, which is what Discrete bodies and
        // those without colliders get.
        btScalar threshold = 0;
        btScalar sphere = 0;
        if (body.CollisionDetectionMode != CollisionDetectionMode::Discrete && !body._colliders.empty()) {
            btVector3 min, max;
            // With half extents (0.5, 0.2, 1) the thinnest is 0.2: the threshold becomes 0.1 and
            // the swept sphere's radius 0.18, which stays inside the shape. The lower bound of
            // 1e-3 keeps a very thin shape from ending up at zero, which would mean off.
            rigid->getCollisionShape()->getAabb(btTransform::getIdentity(), min, max);
            const btVector3 half = (max - min) * 0.5f;
            // Sweep once the body moves further than half its thinnest side in one step.
            threshold = std::max(half[half.minAxis()] * 0.5f, btScalar(1e-3f));
            sphere = half[half.minAxis()] * 0.9f;
        }
        rigid->setCcdMotionThreshold(threshold);
        rigid->setCcdSweptSphereRadius(sphere);
    }
    // A sleeping body would not act on its new settings, such as gravity switched on, until
    // something else woke it.
    if (!(applied == before)) rigid->activate();
}

void PhysicsWorld::SyncBody(Rigidbody& body) {
    btRigidBody* rigid = body._body.get();
    if (!rigid || !(body._inWorld || body._traced || body._cosmetic)) return;
    const Transform* transform = body.GetTransform();
    const bool travelling = body._movePosition || body._moveRotation;
    const uint64_t stamp = transform->WorldChangeStamp();
    // The quick way out for a body whose transform was not touched and that has no move waiting.
    // Its velocity before the step is still noted.
    if (stamp == body._syncedStamp && !travelling) {
        body._stepStartVelocity = FromBullet(rigid->getLinearVelocity());
        return;
    }
    body._syncedStamp = stamp;
    const Vector3 position = transform->Position();
    const Quaternion rotation = transform->Rotation();
    // A new stamp alone moves nothing: the pose must also differ from the one last exchanged with
    // Bullet.
    const bool moved = position != body._placedPosition || rotation != body._placedRotation;
    if (moved || travelling) {
        // A transform moved by hand overrides Bullet's pose. A requested move then replaces only
        // the part it names, so _movePosition alone keeps the rotation.
        btTransform objectPose = moved ? MakeTransform(position, rotation) : BodyLink::ObjectPose(body);
        if (body._movePosition) objectPose.setOrigin(ToBullet(*body._movePosition));
        if (body._moveRotation) objectPose.setRotation(ToBullet(*body._moveRotation));
        const btTransform pose = BodyLink::HasOffset(body) ? objectPose * BodyLink::Offset(body) : objectPose;
        rigid->setWorldTransform(pose);
        rigid->activate();
        // A kinematic body travels (Bullet derives its velocity from the last pose); others jump.
        if (!(travelling && body._applied.IsKinematic)) rigid->setInterpolationWorldTransform(pose);
        body._placedPosition = position;
        body._placedRotation = rotation;
    }
    body._stepStartVelocity = FromBullet(rigid->getLinearVelocity());
}

void PhysicsWorld::WriteBack(Rigidbody& body) {
    btRigidBody* rigid = body._body.get();
    // Requests last for one step. Whether there was one is remembered before they are cleared, as
    // a kinematic body has a new pose to write only if it was asked to move.
    const bool travelled = body._movePosition || body._moveRotation;
    body._movePosition.reset();
    body._moveRotation.reset();
    const bool cosmeticMoved = body._cosmetic && _cosmeticStepped;
    // Sleeping bodies are left alone as well, so their transforms keep their change stamps and
    // SyncBody can take its quick way out.
    if (!rigid || !(body._inWorld || body._traced || cosmeticMoved) || !rigid->isActive() ||
        (body._applied.IsKinematic && !travelled)) {
        return;
    }
    const btTransform pose = BodyLink::ObjectPose(body);
    Transform* transform = body.GetTransform();
    transform->SetPositionAndRotation(FromBullet(pose.getOrigin()), FromBullet(pose.getRotation()));
    // Read back from the transform rather than taken from Bullet: the way through a parent's space
    // can round the values, and SyncBody would take the difference for a move by hand. The stamp
    // is noted for the same reason.
    body._placedPosition = transform->Position();
    body._placedRotation = transform->Rotation();
    body._syncedStamp = transform->WorldChangeStamp();
}

bool PhysicsWorld::FallsApart(const Rigidbody& body) {
    // A kinematic body stays out of the cosmetic world even when it is marked Cosmetic.
    return body.Cosmetic && !body.IsKinematic;
}

bool PhysicsWorld::Traces(const Rigidbody& body) const {
    // Fly depends on every part of this: it reads the first collider, casts its shape to a sphere
    // unchecked, and Strike divides by the inverse mass, which a kinematic body has as zero.
    return body.Projectile && !body.IsKinematic && body._colliders.size() == 1 &&
           body._colliders.front()->_shape->getShapeType() == SPHERE_SHAPE_PROXYTYPE;
}

void PhysicsWorld::Fly(Rigidbody& body, float deltaTime) {
    btRigidBody& rigid = *body._body;
    // Bullet's own order for a free body: damping, then the step's forces, then the pose.
    rigid.applyGravity();
    // Damping scales the velocities: without linear damping and with no spin it changes nothing,
    // so its two powers are spared.
    if (rigid.getLinearDamping() != 0 || !rigid.getAngularVelocity().isZero()) rigid.applyDamping(deltaTime);
    // The new velocity comes before the pose, which is then predicted from it. Clearing the forces
    // afterwards keeps this step's gravity from adding to the next one's.
    rigid.integrateVelocities(deltaTime);
    rigid.clearForces();
    btTransform pose;
    rigid.predictIntegratedTransform(deltaTime, pose);
    const btVector3 from = rigid.getWorldTransform().getOrigin();
    const btVector3 path = pose.getOrigin() - from;
    btVector3 velocity = rigid.getLinearVelocity();
    // At speed 400 and a step of 0.02 the path is 8 long, so the whole way is swept and thin
    // objects between its ends are not missed. A path of practically no length has no direction to
    // sweep along.
    if (!path.fuzzyZero()) {
        const Collider& own = *body._colliders.front();
        // All layers are swept and triggers are left out.
        QueryFilter filter{~0u, false, this, &own};
        RaycastHit nearest;
        HitSink sink(std::span<RaycastHit>(&nearest, 1));
        const auto& sphere = static_cast<const btSphereShape&>(*own._shape);
        // True when the level may be within reach of this step, so the sweep has to look at it
        // too.
        const bool level = !LevelOutOfReach(body, from, pose.getOrigin(), sphere.getRadius());
        SceneQuery(*_world, QueryTreeOf(*_world), filter)
            .Sweep(sphere, btTransform(btQuaternion::getIdentity(), from), path, path.length(), sink, level);
        if (sink.Count() > 0) {
            // The centre stops where the sphere first touches, and the rest of the step's path is
            // given up. Strike then corrects the velocity.
            pose.setOrigin(from + path.normalized() * nearest.Distance);
            Strike(body, nearest, velocity);
        }
    }
    rigid.setLinearVelocity(velocity);
    rigid.setWorldTransform(pose);
    rigid.setInterpolationWorldTransform(pose);
}

bool PhysicsWorld::LevelOutOfReach(Rigidbody& body, const btVector3& from, const btVector3& to,
                                   float radius) {
    const SceneQueryTree& tree = QueryTreeOf(*_world);
    // Tests a step against the remembered line: both ends must lie within its clear length and no
    // further than the margin to the side. With 30 clear, a step from 4 to 12 passes, while one
    // from 24 to 32 has to be measured anew.
    const auto onLine = [&] {
        const btVector3 origin = ToBullet(body._flightOrigin);
        const btVector3 direction = ToBullet(body._flightDirection);
        for (const btVector3& point : {from, to}) {
            const btScalar along = (point - origin).dot(direction);
            if (along < 0 || along > body._flightClear ||
                (point - origin - direction * along).length2() > FLIGHT_MARGIN * FLIGHT_MARGIN) {
                return false;
            }
        }
        return true;
    };
    // A changed level revision discards the measured length, since the level may now reach into
    // the line.
    if (body._flightLevel == tree.LevelRevision() && onLine()) return true;
    // A new line from here: a straight flight measures once, a turned one (a bounce) anew.
    const btVector3 direction = (to - from).normalized();
    // The two points must differ for the line to have a direction; Fly calls this only for a path
    // that is not close to zero.
    body._flightOrigin = FromBullet(from);
    body._flightDirection = FromBullet(direction);
    // Twice the margin: one for the step's drift from the line, one for the box test's rounding.
    body._flightClear = tree.Clearance(from, direction, radius + 2 * FLIGHT_MARGIN, BT_LARGE_FLOAT);
    body._flightLevel = tree.LevelRevision();
    // On the fresh line this comes down to whether the step fits into the clear length. If it does
    // not, the level is swept as well.
    return onLine();
}

void PhysicsWorld::Strike(Rigidbody& body, const RaycastHit& hit, btVector3& velocity) {
    const btVector3 normal = ToBullet(hit.Normal);
    // Negative when the projectile moves into the surface. Velocity (10, 0, 0) against normal (-1,
    // 0, 0) gives -10: the subtraction below leaves no velocity, and at mass 0.5 the struck body
    // gets the impulse (5, 0, 0). Motion along the surface is kept.
    const btScalar closing = velocity.dot(normal);
    if (closing < 0) {
        // The projectile stops against the surface (no bounce) and hands its momentum along the
        // normal to what it struck.
        velocity -= normal * closing;
        btRigidBody* struck = hit.Rigidbody ? BodyLink::OwnBody(*hit.Rigidbody) : nullptr;
        if (struck && BodyLink::IsDynamicBody(*hit.Rigidbody)) {
            // The inverse is not zero: a traced body is dynamic, and ApplySettings holds its mass
            // at 1e-4 or above.
            const btScalar mass = 1 / body._body->getInvMass();
            struck->activate();
            // The second argument is the arm from the centre of mass to the point struck, so a hit
            // off centre also turns the body.
            struck->applyImpulse(normal * (closing * mass),
                                 ToBullet(hit.Point) - struck->getCenterOfMassPosition());
        }
    }
    // Bullet makes no contact for a body outside its world, so the hit is handed to the reporter
    // directly, even when the projectile was not closing in.
    _contacts->AddStrike(*body._colliders.front(), *hit.Collider, {hit.Point, hit.Normal, 0.0f});
}

// ---------------------------------------------------------------- colliders

void PhysicsWorld::SyncCollider(Collider& collider, bool scalesSet) {
    // No shape means there is nothing to compare, as after a failed build, and a pending collider
    // is placed by BuildPending anyway.
    if (!collider._shape || collider._pending) return;
    if (!SameKey(collider.Key(), collider._builtKey) || collider.IsTrigger != collider._builtTrigger) {
        PlaceCollider(collider);
        return;
    }
    // A part of a body's shape moves with the body; only its scale is its own to follow.
    if (collider._object || scalesSet) FollowTransform(collider, scalesSet);
}

void PhysicsWorld::FollowTransform(Collider& collider, bool scalesSet) {
    btCollisionObject* object = collider._object.get();
    const Transform* transform = collider.GetTransform();
    const uint64_t stamp = transform->WorldChangeStamp();
    if (stamp == collider._syncedStamp) return;
    // Scale is built into the shape, so a new one needs a new shape. The world scale is read only
    // when some scale or parent was set since the last sync.
    if (scalesSet && transform->LossyScale() != collider._builtScale) {
        PlaceCollider(collider);
        return;
    }
    collider._syncedStamp = stamp;
    // Part of a body's shape: its scale was all there was to check.
    if (!object) return;
    const Vector3 position = transform->Position();
    const Quaternion rotation = transform->Rotation();
    if (position == collider._placedPosition && rotation == collider._placedRotation) return;
    collider._placedPosition = position;
    collider._placedRotation = rotation;
    const btTransform pose = BodyLink::ShapePose(collider, position, rotation, collider._builtScale);
    object->setWorldTransform(pose);
    object->setInterpolationWorldTransform(pose);
    _world->updateSingleAabb(object);
    // Static solids have a copy in the cosmetic world, which has to move along; the same condition
    // decided in BuildOwnObject whether to add it.
    if (!collider._rigidbody && !collider.IsTrigger) _cosmetic->MoveStatic(collider, pose);
    if (!collider._rigidbody) QueryTreeOf(*_world).Moved(*object);
    WakeTouching(*object);
}

void PhysicsWorld::RefreshPairs(btCollisionObject* object) {
    // An object outside the broadphase has no pairs to refresh.
    if (!object || !object->getBroadphaseHandle()) return;
    object->activate();
    WakeTouching(*object);
    // Drops the collision work cached for each pair, contact points included, so a pair that is
    // now ignored stops pushing and the dispatcher judges it afresh. The pairs themselves stay in
    // the cache.
    _world->getBroadphase()->getOverlappingPairCache()->cleanProxyFromPairs(object->getBroadphaseHandle(),
                                                                            _dispatcher.get());
}

void PhysicsWorld::WakeTouching(const btCollisionObject& object) {
    // Broadphase pairs, not contact manifolds: a pair goes with either object's removal, while
    // a step's predictive manifolds can outlive a removed body until the next step.
    const btBroadphaseProxy* proxy = object.getBroadphaseHandle();
    if (!proxy) return;
    btOverlappingPairCache* cache = _world->getBroadphase()->getOverlappingPairCache();
    const btBroadphasePairArray& pairs = cache->getOverlappingPairArray();
    // The whole pair list is walked, so the cost grows with all pairs in the world, not with this
    // object's.
    for (int i = 0; i < pairs.size(); ++i) {
        const btBroadphasePair& pair = pairs[i];
        const btBroadphaseProxy* other = pair.m_pProxy0 == proxy   ? pair.m_pProxy1
                                         : pair.m_pProxy1 == proxy ? pair.m_pProxy0
                                                                   : nullptr;
        // A pair only means that the boxes overlap, so a near neighbour may be woken without
        // touching. Bullet's activate leaves static and kinematic objects as they are.
        if (other) static_cast<btCollisionObject*>(other->m_clientObject)->activate();
    }
}

// ---------------------------------------------------------------- pairs and queries

PhysicsWorld::PairKey PhysicsWorld::KeyOf(const Collider& a, const Collider& b) {
    const uint64_t x = a.InstanceId();
    const uint64_t y = b.InstanceId();
    // The smaller id goes first, so both orders name one entry: ids 7 and 3 give {3, 7} either
    // way.
    return {std::min(x, y), std::max(x, y)};
}

void PhysicsWorld::IgnoreCollision(Collider& a, Collider& b, bool ignore) {
    if (ignore) {
        _ignored.insert(KeyOf(a, b));
    } else {
        _ignored.erase(KeyOf(a, b));
    }
    // Changing the set does nothing to contacts already cached, so both sides are refreshed and
    // woken for the change to show in the next step.
    RefreshPairs(BodyLink::SimulationObject(a));
    RefreshPairs(BodyLink::SimulationObject(b));
}

bool PhysicsWorld::IsIgnored(const Collider& a, const Collider& b) const {
    // The test for an empty set spares building and looking up a key when no pair is ignored.
    return !_ignored.empty() && _ignored.contains(KeyOf(a, b));
}

bool PhysicsWorld::MayTouch(const Collider& a, const Collider& b) const {
    if (&a == &b) return false;
    // Parts and triggers of one body never touch each other. Two colliders without a body both
    // hold null here, hence the first condition.
    if (a._rigidbody && a._rigidbody == b._rigidbody) return false;
    const Engine* engine = Engine::CurrentOrNull();
    // Without an engine there are no layer settings, and every pair of layers may touch.
    if (engine &&
        !engine->Settings().Physics.LayersCollide(a.GetGameObject()->Layer(), b.GetGameObject()->Layer())) {
        return false;
    }
    return !IsIgnored(a, b);
}

void PhysicsWorld::Raycast(const Vector3& origin, const Vector3& direction, float maxDistance,
                           uint32_t layerMask, QueryTriggerInteraction triggers, HitSink& sink) {
    ++_rayCount;
    // Colliders enlisted since the last sync are built, so the query can find them. Transforms
    // moved since then are not carried over here; that takes SyncTransforms.
    BuildPending();
    const QueryFilter filter = FilterFor(layerMask, triggers, _queriesHitTriggers);
    SceneQuery(*_world, QueryTreeOf(*_world), filter)
        .Ray(ToBullet(origin), ToBullet(direction), maxDistance, sink);
}

void PhysicsWorld::SphereCast(const Vector3& origin, float radius, const Vector3& direction,
                              float maxDistance, uint32_t layerMask, QueryTriggerInteraction triggers,
                              HitSink& sink) {
    BuildPending();
    const QueryFilter filter = FilterFor(layerMask, triggers, _queriesHitTriggers);
    // A radius of zero or below is raised to 1e-4, so there is always a real sphere to sweep.
    const btSphereShape sphere(std::max(radius, 1e-4f));
    SceneQuery(*_world, QueryTreeOf(*_world), filter)
        .Sweep(sphere, btTransform(btQuaternion::getIdentity(), ToBullet(origin)), ToBullet(direction),
               maxDistance, sink);
}

void PhysicsWorld::CapsuleCast(const Vector3& point1, const Vector3& point2, float radius,
                               const Vector3& direction, float maxDistance, uint32_t layerMask,
                               QueryTriggerInteraction triggers, HitSink& sink) {
    BuildPending();
    // Bullet's sweep of a capsule walks every compound's child tree.
    for (const auto& assembly : _assemblies) assembly->SettleTree();
    const QueryFilter filter = FilterFor(layerMask, triggers, _queriesHitTriggers);
    const btVector3 a = ToBullet(point1);
    const btVector3 b = ToBullet(point2);
    const btVector3 axis = b - a;
    // Bullet's capsule height is the distance between the end spheres' centres, with the round
    // ends added on top: points 2 apart and radius 0.5 make a capsule 3 long.
    const btCapsuleShape capsule(std::max(radius, 1e-4f), axis.length());
    // The capsule's own axis is Y; turn it onto the segment.
    btVector3 up(0, 1, 0);
    // Copies, because shortestArcQuatNormalize2 normalises both arguments in place. Equal points
    // give no direction to normalise, so the capsule is then left unturned and amounts to a
    // sphere.
    btVector3 towards = axis;
    const btQuaternion turn =
        axis.fuzzyZero() ? btQuaternion::getIdentity() : shortestArcQuatNormalize2(up, towards);
    // The shape's origin is its middle, so it starts halfway between the two points.
    SceneQuery(*_world, QueryTreeOf(*_world), filter)
        .Sweep(capsule, btTransform(turn, (a + b) * 0.5f), ToBullet(direction), maxDistance, sink);
}

int PhysicsWorld::OverlapSphere(const Vector3& position, float radius, uint32_t layerMask,
                                QueryTriggerInteraction triggers, std::span<Collider*> buffer,
                                std::vector<Collider*>* list) {
    BuildPending();
    const QueryFilter filter = FilterFor(layerMask, triggers, _queriesHitTriggers);
    // Physics passes either a fixed buffer with no list, or an empty buffer with a list that can
    // grow.
    return SceneQuery(*_world, QueryTreeOf(*_world), filter)
        .OverlapSphere(ToBullet(position), radius, buffer, list);
}

}  // namespace engine
