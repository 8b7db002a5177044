#pragma once

namespace engine {
class Registry;
}

namespace Veltrum {

// The framework's component types, records and enumerations, for content files.
void RegisterFrameworkComponents(engine::Registry& registry);

}  // namespace Veltrum
