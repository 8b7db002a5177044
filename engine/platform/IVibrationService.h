#pragma once

namespace engine {

class IVibrationService {
public:
    virtual ~IVibrationService() = default;
    // Vibrates for the given time at the device's default strength.
    virtual void Vibrate(int milliseconds) = 0;
};

}  // namespace engine
