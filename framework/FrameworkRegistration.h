#pragma once

namespace engine {
class Registry;
}

namespace Veltrum {

// The framework's component types, records and enumerations, for content files.
void RegisterFrameworkComponents(engine::Registry& registry);
// The saved item records, shared by the player data and the kit's own record.
void RegisterItemRecords(engine::Registry& registry);

}  // namespace Veltrum
