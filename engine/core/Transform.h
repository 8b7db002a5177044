#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Vector.h"

namespace engine {

// An object's place in the scene: local pose relative to its parent, and ordered children.
// World values are derived from the chain of parents; the world matrices are kept until this
// transform or one of its ancestors changes.
class Transform final : public Component {
public:
    Vector3 LocalPosition() const { return _localPosition; }
    void SetLocalPosition(const Vector3& position) {
        _localPosition = position;
        Invalidate();
    }
    Quaternion LocalRotation() const { return _localRotation; }
    void SetLocalRotation(const Quaternion& rotation);
    Vector3 LocalScale() const { return _localScale; }
    void SetLocalScale(const Vector3& scale) {
        _localScale = scale;
        ++_scaleClock;
        Invalidate();
    }

    Vector3 Position() const;
    void SetPosition(const Vector3& position);
    Quaternion Rotation() const;
    void SetRotation(const Quaternion& rotation);
    void SetPositionAndRotation(const Vector3& position, const Quaternion& rotation);
    Vector3 LossyScale() const;
    // Degrees, applied Z, then X, then Y.
    Vector3 EulerAngles() const;
    void SetEulerAngles(const Vector3& degrees);
    Vector3 LocalEulerAngles() const;
    void SetLocalEulerAngles(const Vector3& degrees);

    Vector3 Forward() const { return Rotation() * VECTOR_FORWARD; }
    Vector3 Right() const { return Rotation() * VECTOR_RIGHT; }
    Vector3 Up() const { return Rotation() * VECTOR_UP; }

    Matrix4 LocalToWorldMatrix() const;
    Matrix4 WorldToLocalMatrix() const;
    Vector3 TransformPoint(const Vector3& point) const;
    Vector3 InverseTransformPoint(const Vector3& point) const;
    Vector3 TransformDirection(const Vector3& direction) const { return Rotation() * direction; }
    Vector3 InverseTransformDirection(const Vector3& direction) const;

    void Translate(const Vector3& offset) { SetPosition(Position() + offset); }
    // Rotates by a rotation given in local space.
    void Rotate(const Quaternion& rotation) { SetLocalRotation(_localRotation * rotation); }
    void LookAt(const Vector3& target, const Vector3& up = VECTOR_UP);

    // A number that changes whenever the world pose or scale may have: a local value of this
    // transform or of an ancestor was set, or the parent changed. Equal numbers mean nothing
    // moved, so followers of the pose (colliders, bodies) can skip recomputing it.
    uint64_t WorldChangeStamp() const;
    // Moves on whenever any transform's scale or parent is set: while it stands still, no
    // transform's world scale has changed, though poses may have.
    static uint64_t ScaleClock() { return _scaleClock; }

    Transform* Parent() const { return _parent; }
    // With worldPositionStays the world pose is kept; otherwise the local values are.
    void SetParent(Transform* parent, bool worldPositionStays = true);
    const std::vector<Transform*>& Children() const { return _children; }
    int ChildCount() const { return static_cast<int>(_children.size()); }
    Transform* GetChild(int index) const;
    Transform* Root();
    // Finds a direct child by name, or a path of names such as "Gun/Muzzle".
    Transform* Find(std::string_view path) const;
    bool IsChildOf(const Transform* ancestor) const;
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling();

private:
    friend class Engine;
    friend class GameObject;

    void DetachFromParent();
    // Back to a new transform's state for a removed object taken up again; keeps the room of the
    // child list.
    void Renew();
    // Forgets the derived world values here and below.
    void Invalidate();
    const Matrix4& World() const;
    const Matrix4& WorldInverse() const;

    Vector3 _localPosition{0.0f};
    Quaternion _localRotation{1.0f, 0.0f, 0.0f, 0.0f};
    Vector3 _localScale{1.0f};
    Transform* _parent = nullptr;
    std::vector<Transform*> _children;
    // Derived world matrices; a transform is stale whenever its parent is.
    mutable Matrix4 _world{1.0f};
    mutable Matrix4 _worldInverse{1.0f};
    mutable bool _stale = true;
    mutable bool _inverseStale = true;
    // One clock for all transforms, so the newest stamp along the parent chain tells.
    static inline uint64_t _changeClock = 0;
    static inline uint64_t _scaleClock = 0;
    uint64_t _changeStamp = ++_changeClock;
};

}  // namespace engine
