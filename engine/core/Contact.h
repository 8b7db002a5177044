#pragma once

#include <span>

#include "engine/core/Vector.h"

namespace engine {

class Collider;
class GameObject;
class Rigidbody;

struct ContactPoint {
    Vector3 Point{};
    // Points from the other collider towards this one.
    Vector3 Normal{};
    float Separation = 0.0f;
};

// What a collision callback receives: the other party and where they touch.
struct Collision {
    engine::Collider* Collider = nullptr;
    engine::GameObject* GameObject = nullptr;
    engine::Rigidbody* Rigidbody = nullptr;
    Vector3 RelativeVelocity{};
    std::span<const ContactPoint> Contacts;
};

}  // namespace engine
