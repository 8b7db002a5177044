#pragma once

#include "engine/core/Vector.h"

namespace engine {

class Collider;
class GameObject;
class Rigidbody;
class Transform;

// One result of a ray or shape cast. The pointers are valid during the frame of the query.
struct RaycastHit {
    // Where the ray met the surface; for shape casts, the first point of contact.
    Vector3 Point{0.0f};
    // The struck surface's normal, facing the caster.
    Vector3 Normal{0.0f};
    // How far the ray (or the cast shape) travelled to the hit.
    float Distance = 0.0f;
    engine::Collider* Collider = nullptr;
    engine::GameObject* GameObject = nullptr;
    engine::Transform* Transform = nullptr;
    // The rigid body the struck collider belongs to, or nullptr for static geometry.
    engine::Rigidbody* Rigidbody = nullptr;
};

}  // namespace engine
