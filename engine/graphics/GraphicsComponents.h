#pragma once

namespace engine {

class Registry;

// Registers cameras, lights, renderers and particle systems with their content fields.
void RegisterGraphicsComponents(Registry& registry);

}  // namespace engine
