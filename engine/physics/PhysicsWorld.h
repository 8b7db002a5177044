#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <unordered_set>
#include <vector>

#include "engine/core/EngineModule.h"
#include "engine/core/Vector.h"
#include "engine/physics/HitSink.h"
#include "engine/physics/QueryTriggerInteraction.h"

class btBroadphaseInterface;
class btCollisionConfiguration;
class btCollisionObject;
class btConstraintSolver;
class btDiscreteDynamicsWorld;
class btRigidBody;
class btVector3;

namespace engine {

class CharacterJoint;
class Collider;
class ContactReporter;
class CosmeticWorld;
class FilteringDispatcher;
class KinematicAssembly;
class Rigidbody;
struct RaycastHit;

// The rigid-body simulation of one engine. Add it to the engine before objects with colliders or
// rigid bodies are enabled (`engine.AddModule(std::make_unique<PhysicsWorld>())`); enabling one
// without a world throws. Each fixed step it brings in changed colliders, bodies and transforms,
// advances the simulation by the step, writes moving dynamic bodies back to their transforms and
// then sends the contact callbacks. Gravity and the layer collision matrix come from the project's
// physics settings and are read every step.
class PhysicsWorld final : public EngineModule {
public:
    PhysicsWorld();
    ~PhysicsWorld() override;

    // The current engine's world; throws std::logic_error when it has none.
    static PhysicsWorld& Current();
    static PhysicsWorld* CurrentOrNull();

    void FixedStep(float deltaTime) override;
    void LayerChanged(GameObject& object) override;

    // Brings new colliders and bodies, moved transforms and changed fields into the simulation now.
    // Steps do this by themselves; queries only bring in new colliders and bodies.
    void SyncTransforms();

    // Rays cast so far, for profiles of what queries a game makes.
    int64_t RayCount() const { return _rayCount; }

    bool QueriesHitTriggers() const { return _queriesHitTriggers; }
    void SetQueriesHitTriggers(bool hit) { _queriesHitTriggers = hit; }

    // Casts fill the sink nearest first; the direction need not be normalised. An infinite
    // distance reaches the end of the simulated geometry.
    void Raycast(const Vector3& origin, const Vector3& direction, float maxDistance, uint32_t layerMask,
                 QueryTriggerInteraction triggers, HitSink& sink);
    void SphereCast(const Vector3& origin, float radius, const Vector3& direction, float maxDistance,
                    uint32_t layerMask, QueryTriggerInteraction triggers, HitSink& sink);
    void CapsuleCast(const Vector3& point1, const Vector3& point2, float radius, const Vector3& direction,
                     float maxDistance, uint32_t layerMask, QueryTriggerInteraction triggers, HitSink& sink);
    // Colliders whose volume reaches within `radius` of `position`. Fills the buffer (and returns
    // how many it holds) or, with no buffer, appends to the list.
    int OverlapSphere(const Vector3& position, float radius, uint32_t layerMask,
                      QueryTriggerInteraction triggers, std::span<Collider*> buffer,
                      std::vector<Collider*>* list);

    // While ignored, the two colliders pass through each other and report no contacts. Disabling
    // either collider forgets the pair.
    void IgnoreCollision(Collider& a, Collider& b, bool ignore);
    bool IsIgnored(const Collider& a, const Collider& b) const;
    // Layers, the collision matrix and ignored pairs allow the two colliders to touch.
    bool MayTouch(const Collider& a, const Collider& b) const;

private:
    friend class CharacterJoint;
    friend class Collider;
    friend class Rigidbody;
    friend class FilteringDispatcher;
    friend class SceneQuery;

    struct PairKey {
        uint64_t Low;
        uint64_t High;
        bool operator==(const PairKey&) const = default;
    };
    struct PairKeyHash {
        size_t operator()(const PairKey& key) const { return key.Low * 0x9E3779B97F4A7C15ull ^ key.High; }
    };
    static PairKey KeyOf(const Collider& a, const Collider& b);

    void Enlist(Collider& collider);
    void Delist(Collider& collider);
    void Enlist(Rigidbody& body);
    // Marks the world's colliders at and below `object` (active ones) for placing again.
    void RehomeColliders(const GameObject& object);
    void Delist(Rigidbody& body);
    void Enlist(CharacterJoint& joint);
    void Delist(CharacterJoint& joint);
    // Joints take hold where both their bodies now allow it.
    void EngageJoints();
    // Lets go of the joints on a body before it leaves the simulation.
    void ReleaseJoints(const btRigidBody& body);
    // Homes pending colliders and rebuilds changed bodies.
    void BuildPending();
    void PlaceCollider(Collider& collider);
    void RemoveOwnObject(Collider& collider);
    void BuildOwnObject(Collider& collider);
    void DetachFromBody(Collider& collider);
    void RemoveBody(Rigidbody& body);
    // A kinematic body with a parent simulates in the parent's assembly; false when it cannot.
    bool JoinAssembly(Rigidbody& body);
    void RebuildAssemblies();
    void RebuildBody(Rigidbody& body);
    // An assembly's member leaves it once it turns dynamic, travels or changes parent.
    void KeepInAssembly(Rigidbody& body);
    void ApplySettings(Rigidbody& body);
    void SyncBody(Rigidbody& body);
    // `scalesSet`: some transform's scale or parent was set since the last pass.
    void SyncCollider(Collider& collider, bool scalesSet);
    // Places the collider's own object where its transform now is, or rebuilds it for a new scale.
    void FollowTransform(Collider& collider, bool scalesSet);
    void WriteBack(Rigidbody& body);
    // Projectiles fly their step by a sweep of their sphere; the first collider met stops them.
    bool Traces(const Rigidbody& body) const;
    // Cosmetic bodies fall outside the match's world while dynamic.
    static bool FallsApart(const Rigidbody& body);
    void Fly(Rigidbody& body, float deltaTime);
    // The projectile's step from `from` to `to` stays on its measured line of flight, short of
    // where the static level comes within reach of a sphere of `radius`.
    bool LevelOutOfReach(Rigidbody& body, const btVector3& from, const btVector3& to, float radius);
    void Strike(Rigidbody& body, const RaycastHit& hit, btVector3& velocity);
    void RefreshPairs(btCollisionObject* object);
    // Resting bodies in contact with the object start moving again: what held them changes.
    void WakeTouching(const btCollisionObject& object);
    void UpdateGravity();

    std::unique_ptr<btCollisionConfiguration> _configuration;
    std::unique_ptr<FilteringDispatcher> _dispatcher;
    std::unique_ptr<btBroadphaseInterface> _broadphase;
    std::unique_ptr<btConstraintSolver> _solver;
    std::unique_ptr<btDiscreteDynamicsWorld> _world;
    std::unique_ptr<ContactReporter> _contacts;

    std::vector<Collider*> _colliders;
    std::vector<Rigidbody*> _bodies;
    std::vector<CharacterJoint*> _joints;
    // In order of creation, so that runs repeat exactly.
    std::vector<std::unique_ptr<KinematicAssembly>> _assemblies;
    // Emptied assemblies and bodies' collider lists, kept with their room for the next ones.
    std::vector<std::unique_ptr<KinematicAssembly>> _spareAssemblies;
    std::vector<std::vector<Collider*>> _spareColliderLists;
    std::vector<Collider*> _pendingColliders;
    std::vector<Rigidbody*> _pendingBodies;
    std::unordered_set<PairKey, PairKeyHash> _ignored;
    Vector3 _gravity{0.0f};
    float _stepLength = 0.02f;
    bool _queriesHitTriggers = true;
    int64_t _rayCount = 0;
    // Body rebuilds and removals so far: each stamps the body it changed.
    uint64_t _bodyChanges = 0;
    // Transform::ScaleClock() at the last pass over the colliders.
    uint64_t _scaleClock = ~0ull;
    // Last, so that it goes first: it shares the configuration and the colliders' shapes.
    std::unique_ptr<CosmeticWorld> _cosmetic;
    // Cosmetic bodies moved this step: only where something draws.
    bool _cosmeticStepped = false;
};

}  // namespace engine
