/*
 * Keeps a tree of local positions, rotations and scales and works out world values when they are
 * read. Setters store local values and call Invalidate, which marks the cached matrices of the
 * node and its descendants as stale; World rebuilds them from the parent down. World-space setters
 * first convert into the parent's space. Reparenting also updates the scene's root list and then
 * tells the engine.
 */
#include "engine/core/Transform.h"

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>
#include <stdexcept>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Scene.h"

namespace engine {

namespace {
// Divides by component and gives 0 where the divisor is 0: (6, 4, 2) by (2, 0, 4) is (3, 0, 0.5).
Vector3 SafeDivide(const Vector3& a, const Vector3& b) {
    return {b.x != 0.0f ? a.x / b.x : 0.0f, b.y != 0.0f ? a.y / b.y : 0.0f, b.z != 0.0f ? a.z / b.z : 0.0f};
}
}  // namespace

void Transform::SetLocalRotation(const Quaternion& rotation) {
    // The matrix conversion expects a unit quaternion; any other length would distort the result.
    _localRotation = glm::normalize(rotation);
    Invalidate();
}

void Transform::Invalidate() {
    // Stamped before the early return, so that a change to an already stale node is still noticed.
    _changeStamp = ++_changeClock;
    // A stale node has only stale descendants, because World refreshes the parent before the
    // child. The walk can therefore stop here.
    if (_stale) return;
    _stale = true;
    _inverseStale = true;
    for (Transform* child : _children) child->Invalidate();
}

// Looks at the ancestors too, since Invalidate may stop before it stamps the descendants. With
// stamps 7 here, 12 on the parent and 9 above it, the result is 12.
uint64_t Transform::WorldChangeStamp() const {
    uint64_t stamp = _changeStamp;
    for (const Transform* node = _parent; node; node = node->_parent)
        stamp = std::max(stamp, node->_changeStamp);
    return stamp;
}

const Matrix4& Transform::World() const {
    if (!_stale) return _world;
    // Applied to a point from right to left: scale, then rotation, then translation.
    const Matrix4 local = glm::translate(Matrix4(1.0f), _localPosition) * glm::mat4_cast(_localRotation) *
                          glm::scale(Matrix4(1.0f), _localScale);
    _world = _parent ? _parent->World() * local : local;
    _stale = false;
    return _world;
}

const Matrix4& Transform::WorldInverse() const {
    // Must come first: it refreshes the world matrix from which the inverse is taken.
    const Matrix4& world = World();
    if (_inverseStale) {
        _worldInverse = glm::inverse(world);
        _inverseStale = false;
    }
    return _worldInverse;
}

Vector3 Transform::Position() const {
    return _parent ? _parent->TransformPoint(_localPosition) : _localPosition;
}

void Transform::SetPosition(const Vector3& position) {
    _localPosition = _parent ? _parent->InverseTransformPoint(position) : position;
    Invalidate();
}

// Multiplies rotations down the tree instead of reading them from the matrix, where scale would be
// mixed in.
Quaternion Transform::Rotation() const {
    return _parent ? _parent->Rotation() * _localRotation : _localRotation;
}

void Transform::SetRotation(const Quaternion& rotation) {
    // Removes the parent's turn: under a parent turned 90 degrees, a world turn of 120 about the
    // same axis is stored as 30.
    SetLocalRotation(_parent ? glm::inverse(_parent->Rotation()) * rotation : rotation);
}

void Transform::SetPositionAndRotation(const Vector3& position, const Quaternion& rotation) {
    SetPosition(position);
    SetRotation(rotation);
}

// A product by component that ignores rotations between levels, so it is just an approximation
// where a rotated node sits below an unevenly scaled one.
Vector3 Transform::LossyScale() const {
    return _parent ? _parent->LossyScale() * _localScale : _localScale;
}

Vector3 Transform::EulerAngles() const {
    return Math::EulerAngles(Rotation());
}

void Transform::SetEulerAngles(const Vector3& degrees) {
    SetRotation(Math::Euler(degrees));
}

Vector3 Transform::LocalEulerAngles() const {
    return Math::EulerAngles(_localRotation);
}

void Transform::SetLocalEulerAngles(const Vector3& degrees) {
    SetLocalRotation(Math::Euler(degrees));
}

Matrix4 Transform::LocalToWorldMatrix() const {
    return World();
}

Matrix4 Transform::WorldToLocalMatrix() const {
    return WorldInverse();
}

Vector3 Transform::TransformPoint(const Vector3& point) const {
    return Vector3(World() * Vector4(point, 1.0f));
}

Vector3 Transform::InverseTransformPoint(const Vector3& point) const {
    return Vector3(WorldInverse() * Vector4(point, 1.0f));
}

Vector3 Transform::InverseTransformDirection(const Vector3& direction) const {
    // Undoes rotation alone, so the direction keeps its length whatever the scale and position.
    return glm::inverse(Rotation()) * direction;
}

void Transform::LookAt(const Vector3& target, const Vector3& up) {
    const Vector3 forward = target - Position();
    // A target at practically the same place gives no direction, so the rotation is kept.
    if (glm::dot(forward, forward) < 1e-12f) return;
    const Vector3 f = glm::normalize(forward);
    Vector3 r = glm::cross(up, f);
    // The cross product vanishes when up runs along the view direction. Another axis is then used:
    // looking straight up, f.y is 1 and VECTOR_FORWARD is chosen.
    if (glm::dot(r, r) < 1e-12f) r = glm::cross(std::abs(f.y) < 0.99f ? VECTOR_UP : VECTOR_FORWARD, f);
    r = glm::normalize(r);
    const Vector3 u = glm::cross(f, r);
    // The columns are the images of the local axes, so local Z ends up pointing at the target.
    SetRotation(glm::quat_cast(glm::mat3(r, u, f)));
}

Transform* Transform::GetChild(int index) const {
    if (index < 0 || index >= ChildCount()) {
        throw std::out_of_range("child " + std::to_string(index) + " of " + GetName() + " does not exist");
    }
    return _children[static_cast<size_t>(index)];
}

Transform* Transform::Root() {
    Transform* node = this;
    while (node->_parent) node = node->_parent;
    return node;
}

// Matches a path such as "Arm/Hand" one level at a time. If one child named "Arm" has no "Hand",
// later children of the same name are tried as well.
Transform* Transform::Find(std::string_view path) const {
    const size_t slash = path.find('/');
    const std::string_view head = path.substr(0, slash);
    for (Transform* child : _children) {
        if (child->GetName() != head) continue;
        if (slash == std::string_view::npos) return child;
        if (Transform* found = child->Find(path.substr(slash + 1))) return found;
    }
    return nullptr;
}

// A node counts as its own child here, which lets SetParent refuse a node as its own parent with
// the same test.
bool Transform::IsChildOf(const Transform* ancestor) const {
    for (const Transform* node = this; node; node = node->_parent) {
        if (node == ancestor) return true;
    }
    return false;
}

int Transform::GetSiblingIndex() const {
    const std::vector<GameObject*>* roots = _parent ? nullptr : &GetGameObject()->GetScene()->RootObjects();
    if (_parent) {
        return static_cast<int>(std::find(_parent->_children.begin(), _parent->_children.end(), this) -
                                _parent->_children.begin());
    }
    return roots ? static_cast<int>(std::find(roots->begin(), roots->end(), GetGameObject()) - roots->begin())
                 : 0;
}

void Transform::SetSiblingIndex(int index) {
    if (!_parent) return;
    auto& siblings = _parent->_children;
    siblings.erase(std::find(siblings.begin(), siblings.end(), this));
    // Clamped against the list without this node: among four siblings, index 9 becomes 3, the last
    // place.
    const size_t position = std::clamp<size_t>(static_cast<size_t>(std::max(index, 0)), 0, siblings.size());
    siblings.insert(siblings.begin() + static_cast<std::ptrdiff_t>(position), this);
}

void Transform::SetAsLastSibling() {
    // The sum is at least the number of siblings, and SetSiblingIndex clamps it to the end.
    SetSiblingIndex(ChildCount() + (_parent ? _parent->ChildCount() : 0));
}

void Transform::Renew() {
    Object::Renew();
    _localPosition = Vector3(0.0f);
    _localRotation = Quaternion(1.0f, 0.0f, 0.0f, 0.0f);
    _localScale = Vector3(1.0f);
    _parent = nullptr;
    _children.clear();
    _world = Matrix4(1.0f);
    _worldInverse = Matrix4(1.0f);
    _stale = true;
    _inverseStale = true;
    // Moves on rather than returning to zero, so a stamp remembered from before the renewal
    // doesn't match.
    _changeStamp = ++_changeClock;
}

// Leaves the node in neither a child list nor the root list; SetParent adds it to its new place
// afterwards.
void Transform::DetachFromParent() {
    if (_parent) {
        auto& siblings = _parent->_children;
        siblings.erase(std::find(siblings.begin(), siblings.end(), this));
    } else if (Scene* scene = GetGameObject()->GetScene()) {
        scene->RemoveRoot(GetGameObject());
    }
    _parent = nullptr;
    Invalidate();
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    if (parent == _parent) return;
    if (parent && parent->IsChildOf(this)) {
        throw std::logic_error("cannot place " + GetName() + " below its own descendant " +
                               parent->GetName());
    }
    Scene* scene = parent ? parent->GetGameObject()->GetScene() : GetGameObject()->GetScene();
    if (parent && !scene && GetGameObject()->GetScene()) {
        throw std::logic_error("cannot place " + GetName() + " below the template " + parent->GetName());
    }
    // World values are read while the old parent is still attached; afterwards they would be
    // computed from the new one.
    const Vector3 position = Position();
    const Quaternion rotation = Rotation();
    const Vector3 scale = LossyScale();
    DetachFromParent();
    _parent = parent;
    ++_scaleClock;
    Invalidate();
    if (parent) {
        parent->_children.push_back(this);
    } else if (scene) {
        scene->AddRoot(GetGameObject());
    }
    if (worldPositionStays) {
        SetPosition(position);
        SetRotation(rotation);
        // World scale 2 below a parent of scale 4 is stored as 0.5.
        SetLocalScale(parent ? SafeDivide(scale, parent->LossyScale()) : scale);
    }
    // Comes last, when the links, lists and local values already describe the new place.
    if (Engine* engine = Engine::CurrentOrNull()) engine->Reparented(*GetGameObject(), scene);
}

}  // namespace engine
