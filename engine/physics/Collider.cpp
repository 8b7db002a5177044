/*
 * Enlists a collider with the current physics world while it is enabled, and answers questions
 * about its body and bounds only after the world has built whatever is still pending.
 */
#include "engine/physics/Collider.h"

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/BodyLink.h"
#include "engine/physics/BulletMath.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

Collider::Collider() = default;
Collider::~Collider() = default;

Rigidbody* Collider::AttachedRigidbody() const {
    if (_world && _pending) _world->BuildPending();
    return _rigidbody;
}

Bounds Collider::GetBounds() const {
    if (_world && _pending) _world->BuildPending();
    if (!_shape) return {GetTransform()->Position(), Vector3(0.0f)};
    btVector3 min, max;
    _shape->getAabb(BodyLink::ShapeTransform(*this), min, max);
    return Bounds::FromMinMax(FromBullet(min), FromBullet(max));
}

void Collider::OnEnable() {
    PhysicsWorld::Current().Enlist(*this);
}

void Collider::OnDisable() {
    if (_world) _world->Delist(*this);
}

Matrix4 Collider::ShapeToWorld() const {
    // Center is applied before the object's own matrix, so scale and rotation act on it: under a
    // scale of 2, a Center of (1, 0, 0) lies 2 units from the origin.
    return glm::translate(GetTransform()->LocalToWorldMatrix(), Center);
}

}  // namespace engine
