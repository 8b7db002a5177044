/*
 * Passes static calls on to the current engine's PhysicsWorld or to its physics settings and keeps
 * no state of its own. Casts deliver their hits through a HitSink, which fills either the caller's
 * span or a growing vector; the single-hit forms lend a span of one to the NonAlloc form and ask
 * whether anything was counted. Gravity and layer pairs go into the settings, which PhysicsWorld
 * reads for itself. PhysicsWorld::Current throws std::logic_error when there is no engine or it
 * has no physics world.
 */
#include "engine/physics/Physics.h"

#include <stdexcept>

#include "engine/core/Engine.h"
#include "engine/physics/HitSink.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

bool Physics::Raycast(const Vector3& origin, const Vector3& direction, float maxDistance, uint32_t layerMask,
                      QueryTriggerInteraction triggers) {
    // A throwaway hit, so the yes-or-no form runs the same query as the detailed one.
    RaycastHit hit;
    return Raycast(origin, direction, hit, maxDistance, layerMask, triggers);
}

// The hit is lent out as a buffer of one, so nothing is allocated. Its contents mean something
// only when the result is true.
bool Physics::Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit, float maxDistance,
                      uint32_t layerMask, QueryTriggerInteraction triggers) {
    return RaycastNonAlloc(origin, direction, std::span<RaycastHit>(&hit, 1), maxDistance, layerMask,
                           triggers) > 0;
}

std::vector<RaycastHit> Physics::RaycastAll(const Vector3& origin, const Vector3& direction,
                                            float maxDistance, uint32_t layerMask,
                                            QueryTriggerInteraction triggers) {
    std::vector<RaycastHit> hits;
    // The sink writes into the vector, so the vector has to be declared first and outlive it.
    HitSink sink(hits);
    PhysicsWorld::Current().Raycast(origin, direction, maxDistance, layerMask, triggers, sink);
    return hits;
}

int Physics::RaycastNonAlloc(const Vector3& origin, const Vector3& direction, std::span<RaycastHit> results,
                             float maxDistance, uint32_t layerMask, QueryTriggerInteraction triggers) {
    // Bounded by the span: the count returned is what the sink reports, not a promise that nothing
    // else was on the line.
    HitSink sink(results);
    PhysicsWorld::Current().Raycast(origin, direction, maxDistance, layerMask, triggers, sink);
    return sink.Count();
}

bool Physics::SphereCast(const Vector3& origin, float radius, const Vector3& direction, RaycastHit& hit,
                         float maxDistance, uint32_t layerMask, QueryTriggerInteraction triggers) {
    // Same scheme as Raycast: a span of one and a count above zero.
    return SphereCastNonAlloc(origin, radius, direction, std::span<RaycastHit>(&hit, 1), maxDistance,
                              layerMask, triggers) > 0;
}

std::vector<RaycastHit> Physics::SphereCastAll(const Vector3& origin, float radius, const Vector3& direction,
                                               float maxDistance, uint32_t layerMask,
                                               QueryTriggerInteraction triggers) {
    std::vector<RaycastHit> hits;
    HitSink sink(hits);
    PhysicsWorld::Current().SphereCast(origin, radius, direction, maxDistance, layerMask, triggers, sink);
    return hits;
}

int Physics::SphereCastNonAlloc(const Vector3& origin, float radius, const Vector3& direction,
                                std::span<RaycastHit> results, float maxDistance, uint32_t layerMask,
                                QueryTriggerInteraction triggers) {
    HitSink sink(results);
    PhysicsWorld::Current().SphereCast(origin, radius, direction, maxDistance, layerMask, triggers, sink);
    return sink.Count();
}

bool Physics::CapsuleCast(const Vector3& point1, const Vector3& point2, float radius,
                          const Vector3& direction, RaycastHit& hit, float maxDistance, uint32_t layerMask,
                          QueryTriggerInteraction triggers) {
    return CapsuleCastNonAlloc(point1, point2, radius, direction, std::span<RaycastHit>(&hit, 1), maxDistance,
                               layerMask, triggers) > 0;
}

int Physics::CapsuleCastNonAlloc(const Vector3& point1, const Vector3& point2, float radius,
                                 const Vector3& direction, std::span<RaycastHit> results, float maxDistance,
                                 uint32_t layerMask, QueryTriggerInteraction triggers) {
    HitSink sink(results);
    PhysicsWorld::Current().CapsuleCast(point1, point2, radius, direction, maxDistance, layerMask, triggers,
                                        sink);
    return sink.Count();
}

std::vector<Collider*> Physics::OverlapSphere(const Vector3& position, float radius, uint32_t layerMask,
                                              QueryTriggerInteraction triggers) {
    std::vector<Collider*> found;
    // The empty buffer and the list pointer choose the growing form; OverlapSphereNonAlloc passes
    // the opposite pair.
    PhysicsWorld::Current().OverlapSphere(position, radius, layerMask, triggers, {}, &found);
    return found;
}

int Physics::OverlapSphereNonAlloc(const Vector3& position, float radius, std::span<Collider*> results,
                                   uint32_t layerMask, QueryTriggerInteraction triggers) {
    return PhysicsWorld::Current().OverlapSphere(position, radius, layerMask, triggers, results, nullptr);
}

void Physics::IgnoreCollision(Collider* a, Collider* b, bool ignore) {
    // Checked here because the world takes references.
    if (!a || !b) throw std::invalid_argument("IgnoreCollision needs two colliders");
    PhysicsWorld::Current().IgnoreCollision(*a, *b, ignore);
}

bool Physics::GetIgnoreCollision(const Collider* a, const Collider* b) {
    // A null collider gives false before the world is looked up, so that case cannot throw.
    return a && b && PhysicsWorld::Current().IsIgnored(*a, *b);
}

void Physics::IgnoreLayerCollision(int layerA, int layerB, bool ignore) {
    // The settings store whether layers collide, the opposite of the question here: ignoring
    // layers 3 and 5 stores false for that pair.
    Engine::Current().Settings().Physics.SetLayersCollide(layerA, layerB, !ignore);
}

bool Physics::GetIgnoreLayerCollision(int layerA, int layerB) {
    return !Engine::Current().Settings().Physics.LayersCollide(layerA, layerB);
}

Vector3 Physics::Gravity() {
    return Engine::Current().Settings().Physics.Gravity;
}

void Physics::SetGravity(const Vector3& gravity) {
    // Only the setting changes now. The world picks it up in UpdateGravity, at its next
    // SyncTransforms.
    Engine::Current().Settings().Physics.Gravity = gravity;
}

bool Physics::QueriesHitTriggers() {
    // This switch belongs to the world, not to the settings.
    return PhysicsWorld::Current().QueriesHitTriggers();
}

void Physics::SetQueriesHitTriggers(bool hit) {
    PhysicsWorld::Current().SetQueriesHitTriggers(hit);
}

void Physics::SyncTransforms() {
    // Carries transforms changed since the last step into the world, for queries that must see
    // them before the next one.
    PhysicsWorld::Current().SyncTransforms();
}

}  // namespace engine
