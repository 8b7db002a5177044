#pragma once

namespace Veltrum {

// An empty record kept for levels that may carry data of their own.
struct LevelData {};

}  // namespace Veltrum
