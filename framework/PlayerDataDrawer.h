/*
 * Binds the generic data drawer to the stored player data type.
 */
#pragma once

#include "framework/DataDrawer.h"
#include "framework/PlayerData.h"

namespace Veltrum {

class PlayerDataDrawer : public DataDrawer<PlayerData> {};

}  // namespace Veltrum
