#pragma once

namespace engine {
class IVibrationService;
}

// The vibration service the game's screens ask for rumbles: a recording one until the
// application sets the device's.
class Vibrations {
public:
    static engine::IVibrationService& Service();
    // nullptr goes back to the recording service.
    static void SetService(engine::IVibrationService* service);
    // One vibration of `milliseconds` at the default strength, when the player's settings allow
    // vibrations.
    static void Click(int milliseconds);
};
