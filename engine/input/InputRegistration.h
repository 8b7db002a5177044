#pragma once

namespace engine {

class Registry;

// Names of the input enumerations for content files (key codes, touch phases, cursor lock).
void RegisterInputComponents(Registry& registry);

}  // namespace engine
