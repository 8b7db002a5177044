#pragma once

#include <memory>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider.h"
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

    TestWorld world;
};

}  // namespace engine
