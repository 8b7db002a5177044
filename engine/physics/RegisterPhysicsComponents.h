#pragma once

namespace engine {

class Registry;

// Rigidbody, the four colliders and the physics enumerations, with the fields scene files set.
void RegisterPhysicsComponents(Registry& registry);

}  // namespace engine
