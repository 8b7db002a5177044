#pragma once

#include <span>

#include "engine/core/Vector.h"

namespace engine {

class Collider;
class GameObject;
class Rigidbody;

struct ContactPoint {
    Vector3 point{};
    // Points from the other collider towards this one.
    Vector3 normal{};
    float separation = 0.0f;
};

// What a collision callback receives: the other party and where they touch.
struct Collision {
    Collider* collider = nullptr;
    GameObject* gameObject = nullptr;
    Rigidbody* rigidbody = nullptr;
    Vector3 relativeVelocity{};
    std::span<const ContactPoint> contacts;
};

}  // namespace engine
