#pragma once

#include <cstdint>
#include <string>

namespace Veltrum {

enum class GameStateID : int32_t { Menu = 0, Game = 1, Died = 2, Lost = 3, Win = 4, Draw = 5 };

// The member's name ("Menu", "Game", ...), or the number for values outside the enumeration.
std::string ToString(GameStateID id);

}  // namespace Veltrum
