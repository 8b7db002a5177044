#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Vector.h"
#include "engine/physics/Bounds.h"

class btCollisionObject;
class btCollisionShape;

namespace engine {

class PhysicsWorld;
class Rigidbody;

// A shape attached to an object. Colliders below a rigid body (on its object or any descendant,
// up to the next rigid body) move with it as one compound body; colliders with no rigid body above
// them are static geometry, which may still be moved by moving their transform. A trigger reports
// overlaps instead of colliding.
//
// Shapes are built when the simulation next runs or is queried, so fields may be set right after
// AddComponent. Field and scale changes are picked up at the next simulation step.
class Collider : public Behaviour {
public:
    bool IsTrigger = false;
    // Offset of the shape from the object's origin, in the object's local space.
    Vector3 Center{0.0f};

    Collider();
    ~Collider() override;

    // The rigid body this collider moves with, or nullptr for static geometry.
    Rigidbody* AttachedRigidbody() const;
    // World-space box around the shape; a zero box at the object's position while not simulated.
    Bounds GetBounds() const;
    // The shape's surface as world-space triangles whose normals (b - a) x (c - a) face outwards;
    // indices are appended relative to the vertices already in the list.
    virtual void AppendTriangles(std::vector<Vector3>& vertices, std::vector<int>& indices) const = 0;

    void OnEnable() override;
    void OnDisable() override;

protected:
    // Everything the built shape depends on besides the object's scale.
    using ShapeKey = std::array<float, 8>;

    virtual std::unique_ptr<btCollisionShape> BuildShape(const Vector3& scale) = 0;
    virtual ShapeKey Key() const = 0;
    // Local-to-world matrix of the shape's own frame: the object's transform moved by center.
    Matrix4 ShapeToWorld() const;

private:
    friend class PhysicsWorld;
    friend class BodyLink;

    PhysicsWorld* _world = nullptr;
    Rigidbody* _rigidbody = nullptr;
    std::unique_ptr<btCollisionShape> _shape;
    // Own simulation object for static geometry and triggers; compound children have none.
    std::unique_ptr<btCollisionObject> _object;
    ShapeKey _builtKey{};
    Vector3 _builtScale{1.0f};
    bool _builtTrigger = false;
    // The transform values the own object was last placed from.
    // The transform's change stamp when the simulation last took its pose.
    uint64_t _syncedStamp = 0;
    Vector3 _placedPosition{0.0f};
    Quaternion _placedRotation{1.0f, 0.0f, 0.0f, 0.0f};
    bool _pending = false;
};

}  // namespace engine
