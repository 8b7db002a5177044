/*
 * Registers the animator under its content name, with its controller and speed as the fields
 * content can set.
 */
#include "engine/animation/AnimationComponents.h"

#include "engine/animation/Animator.h"
#include "engine/core/Registry.h"

namespace engine {

void RegisterAnimationComponents(Registry& registry) {
    registry.Component<Animator>("Animator")
        .Field("Controller", &Animator::Controller)
        .Field("Speed", &Animator::Speed);
}

}  // namespace engine
