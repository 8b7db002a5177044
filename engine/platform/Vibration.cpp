/*
 * Records each positive request and, when a haptic device was opened, plays it there as well; a
 * failed setup leaves recording only.
 */
#include "engine/platform/Vibration.h"

#include <SDL.h>

#include "engine/core/Log.h"

namespace engine {

Vibration::Vibration(bool useDevice) {
    if (!useDevice || SDL_InitSubSystem(SDL_INIT_HAPTIC) != 0) return;
    // Noted before the search for a device, so the destructor shuts the subsystem down even if
    // none is found.
    _subsystem = true;
    if (SDL_NumHaptics() < 1) return;
    _haptic = SDL_HapticOpen(0);
    if (_haptic && SDL_HapticRumbleInit(_haptic) != 0) {
        Log::Warning(std::string("Vibration: the haptic device cannot rumble: ") + SDL_GetError());
        SDL_HapticClose(_haptic);
        _haptic = nullptr;
    }
}

Vibration::~Vibration() {
    if (_haptic) SDL_HapticClose(_haptic);
    if (_subsystem) SDL_QuitSubSystem(SDL_INIT_HAPTIC);
}

void Vibration::Vibrate(int milliseconds) {
    if (milliseconds <= 0) return;
    _lengths.push_back(milliseconds);
    if (_haptic) SDL_HapticRumblePlay(_haptic, DEFAULT_STRENGTH, static_cast<Uint32>(milliseconds));
}

}  // namespace engine
