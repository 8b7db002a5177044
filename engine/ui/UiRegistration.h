#pragma once

namespace engine {

class Registry;

// The UI components, their fields, methods callable by name and enumerations. Also makes the
// event system run before other components each frame.
void RegisterUiComponents(Registry& registry);

}  // namespace engine
