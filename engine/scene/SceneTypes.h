#pragma once

namespace engine {

class Registry;

// The records this module reads through reflection: input axes and buttons of the project file.
void RegisterSceneTypes(Registry& registry);

}  // namespace engine
