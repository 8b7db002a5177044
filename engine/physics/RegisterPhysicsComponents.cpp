/*
 * Enters the physics enumerations, components and their settable fields into the registry it is
 * given, binding each string name to a C++ enumerator or member pointer. The strings are what
 * outside data spells, so a C++ member can be renamed freely while a changed string breaks the
 * data that uses it. Enumerations come first, then components, with Collider ahead of the four
 * shapes that name it as their base.
 */
#include "engine/physics/RegisterPhysicsComponents.h"

#include "engine/core/Registry.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/CharacterJoint.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

namespace engine {

void RegisterPhysicsComponents(Registry& registry) {
    // No component field below has this type; it is the argument type of Rigidbody's force and
    // torque methods.
    registry.Enum<ForceMode>({{"Force", ForceMode::Force},
                              {"Acceleration", ForceMode::Acceleration},
                              {"Impulse", ForceMode::Impulse},
                              {"VelocityChange", ForceMode::VelocityChange}});
    // This table and the next one cover the types of Rigidbody's `collisionDetectionMode` and
    // `constraints` fields. A new enumerator needs a row here as well, or it has no registered
    // name.
    registry.Enum<CollisionDetectionMode>(
        {{"Discrete", CollisionDetectionMode::Discrete},
         {"Continuous", CollisionDetectionMode::Continuous},
         {"ContinuousDynamic", CollisionDetectionMode::ContinuousDynamic},
         {"ContinuousSpeculative", CollisionDetectionMode::ContinuousSpeculative}});
    registry.Enum<RigidbodyConstraints>({{"None", RigidbodyConstraints::None},
                                         {"FreezePositionX", RigidbodyConstraints::FreezePositionX},
                                         {"FreezePositionY", RigidbodyConstraints::FreezePositionY},
                                         {"FreezePositionZ", RigidbodyConstraints::FreezePositionZ},
                                         {"FreezeRotationX", RigidbodyConstraints::FreezeRotationX},
                                         {"FreezeRotationY", RigidbodyConstraints::FreezeRotationY},
                                         {"FreezeRotationZ", RigidbodyConstraints::FreezeRotationZ},
                                         {"FreezePosition", RigidbodyConstraints::FreezePosition},
                                         {"FreezeRotation", RigidbodyConstraints::FreezeRotation},
                                         {"FreezeAll", RigidbodyConstraints::FreezeAll}});

    // Velocity and pose are left out because they go through Rigidbody's methods. A write through
    // these member pointers is a plain assignment that runs no setter, which fits fields that take
    // effect at the next step.
    registry.Component<Rigidbody>("Rigidbody")
        .Field("mass", &Rigidbody::Mass)
        .Field("drag", &Rigidbody::Drag)
        .Field("angularDrag", &Rigidbody::AngularDrag)
        .Field("useGravity", &Rigidbody::UseGravity)
        .Field("isKinematic", &Rigidbody::IsKinematic)
        .Field("constraints", &Rigidbody::Constraints)
        .Field("collisionDetectionMode", &Rigidbody::CollisionDetectionMode)
        .Field("projectile", &Rigidbody::Projectile)
        .Field("cosmetic", &Rigidbody::Cosmetic);
    // Registered once here and shared through Base, so a BoxCollider ends up with isTrigger,
    // center and its own size.
    registry.Component<Collider>("Collider")
        .Field("isTrigger", &Collider::IsTrigger)
        .Field("center", &Collider::Center);
    registry.Component<BoxCollider>("BoxCollider").Base<Collider>().Field("size", &BoxCollider::Size);
    registry.Component<SphereCollider>("SphereCollider")
        .Base<Collider>()
        .Field("radius", &SphereCollider::Radius);
    registry.Component<CapsuleCollider>("CapsuleCollider")
        .Base<Collider>()
        .Field("radius", &CapsuleCollider::Radius)
        .Field("height", &CapsuleCollider::Height)
        .Field("direction", &CapsuleCollider::Direction);
    registry.Component<MeshCollider>("MeshCollider")
        .Base<Collider>()
        .Field("vertices", &MeshCollider::Vertices)
        .Field("indices", &MeshCollider::Indices);
    // The joint names no base, so the fields listed here are all it has.
    registry.Component<CharacterJoint>("CharacterJoint")
        .Field("connectedBody", &CharacterJoint::ConnectedBody)
        .Field("anchor", &CharacterJoint::Anchor)
        .Field("axis", &CharacterJoint::Axis)
        .Field("swingAxis", &CharacterJoint::SwingAxis)
        .Field("twistLimit", &CharacterJoint::TwistLimit)
        .Field("swing1Limit", &CharacterJoint::Swing1Limit)
        .Field("swing2Limit", &CharacterJoint::Swing2Limit)
        .Field("enableCollision", &CharacterJoint::EnableCollision);
}

}  // namespace engine
