#pragma once

namespace engine {

class Registry;

// Registers the animation module's components and their content fields.
void RegisterAnimationComponents(Registry& registry);

}  // namespace engine
