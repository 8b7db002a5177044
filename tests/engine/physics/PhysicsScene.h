#pragma once

#include <memory>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CharacterJoint.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "tests/support/TestWorld.h"

namespace engine {

// A test world with physics and quick ways to place boxes and balls.
class PhysicsScene {
public:
    PhysicsScene() { world.GetEngine().AddModule(std::make_unique<PhysicsWorld>()); }

    GameObject* Box(const std::string& name, const Vector3& position, const Vector3& size) {
        GameObject* object = world.CreateObject(name);
        object->GetTransform()->SetPosition(position);
        object->AddComponent<BoxCollider>()->Size = size;
        return object;
    }

    GameObject* Ball(const std::string& name, const Vector3& position, float radius, float mass = 1.0f) {
        GameObject* object = world.CreateObject(name);
        object->GetTransform()->SetPosition(position);
        object->AddComponent<SphereCollider>()->Radius = radius;
        object->AddComponent<Rigidbody>()->Mass = mass;
        return object;
    }

    // A 20 x 1 x 20 slab whose top is at y = 0.
    GameObject* Floor() { return Box("floor", Vector3(0.0f, -0.5f, 0.0f), Vector3(20.0f, 1.0f, 20.0f)); }

    struct Limbs {
        Rigidbody* Upper;
        Rigidbody* Lower;
        CharacterJoint* Joint;
    };
    // Two kinematic 0.3 x 1 x 0.3 limbs standing below a root, centred 1.5 and 0.5 m up, the lower
    // one jointed to the upper at their seam, as a fighter's hit boxes are.
    Limbs JointedLimbs(const std::string& rootName) {
        Transform* root = world.CreateObject(rootName)->GetTransform();
        Rigidbody* upper = Limb("upper", root, 1.5f);
        Rigidbody* lower = Limb("lower", root, 0.5f);
        auto* joint = lower->GetGameObject()->AddComponent<CharacterJoint>();
        joint->ConnectedBody = upper;
        joint->Anchor = Vector3(0.0f, 0.5f, 0.0f);
        joint->Axis = VECTOR_UP;
        joint->SwingAxis = VECTOR_RIGHT;
        return {upper, lower, joint};
    }

    TestWorld world;

private:
    Rigidbody* Limb(const std::string& name, Transform* root, float height) {
        GameObject* limb = world.CreateObject(name, root);
        limb->GetTransform()->SetLocalPosition(Vector3(0.0f, height, 0.0f));
        limb->AddComponent<BoxCollider>()->Size = Vector3(0.3f, 1.0f, 0.3f);
        Rigidbody* body = limb->AddComponent<Rigidbody>();
        body->IsKinematic = true;
        return body;
    }
};

}  // namespace engine
