#pragma once

namespace engine {
class Registry;
}

// Registers every component type, record and asset generator that content files may name. The
// game, the tools and the content check call it once before reading any content.
void RegisterContentTypes(engine::Registry& registry);
