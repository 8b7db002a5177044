#pragma once

#include "framework/DataAsset.h"

namespace Veltrum {

// The framework's configuration record, set on the bootstrap and offered to every system.
class GameConfig : public DataAsset {};

}  // namespace Veltrum
