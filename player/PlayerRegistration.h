#pragma once

namespace engine {
class Registry;
}

// The player's component types, for content files.
void RegisterPlayerComponents(engine::Registry& registry);
