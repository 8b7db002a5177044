#pragma once

namespace Veltrum {

// Anything the start sequence can hand to game systems: the player data, the game data,
// configuration records and the typed screens.
class Injectable {
public:
    virtual ~Injectable() = default;
};

}  // namespace Veltrum
