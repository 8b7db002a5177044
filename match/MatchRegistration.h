#pragma once

namespace engine {
class Registry;
}

// The match manager, the arena starter, the match and menu screens and the match flow's systems,
// for content files.
void RegisterMatchComponents(engine::Registry& registry);
