#pragma once

namespace Tessivar {

// The kit's fixed names.
struct Constants {
    // The tag of the player object.
    static constexpr const char* PLAYER_TAG = "Player";
    // The storage key of the kit's saved record.
    static constexpr const char* DATA_KEY = "data_key";
    // The resource name of the kit's Settings record.
    static constexpr const char* SETTINGS = "Settings";
};

}  // namespace Tessivar
