/*
 * Binds the generic data drawer to the match data type.
 */
#pragma once

#include "framework/DataDrawer.h"
#include "framework/GameData.h"

namespace Veltrum {

class GameDataDrawer : public DataDrawer<GameData> {};

}  // namespace Veltrum
