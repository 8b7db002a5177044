#pragma once

namespace engine {
class Registry;
}

namespace Tessivar {

// The kit's component types and its Settings record, for content files and resources.
void RegisterKitComponents(engine::Registry& registry);

}  // namespace Tessivar
