#pragma once

#include <vector>

#include "engine/platform/IVibrationService.h"

struct _SDL_Haptic;

namespace engine {

// Rumble through the first haptic device SDL finds. Every request is also recorded, so runs
// without a device (desktops, tests) can tell what would have been felt.
class Vibration final : public IVibrationService {
public:
    static constexpr float DEFAULT_STRENGTH = 0.75f;

    // Without `useDevice` nothing is opened and requests are only recorded.
    explicit Vibration(bool useDevice = true);
    ~Vibration() override;
    Vibration(const Vibration&) = delete;
    Vibration& operator=(const Vibration&) = delete;

    // Zero or negative lengths do nothing.
    void Vibrate(int milliseconds) override;

    bool HasDevice() const { return _haptic != nullptr; }
    int Count() const { return static_cast<int>(_lengths.size()); }
    const std::vector<int>& Lengths() const { return _lengths; }

private:
    _SDL_Haptic* _haptic = nullptr;
    bool _subsystem = false;
    std::vector<int> _lengths;
};

}  // namespace engine
