/*
 * Reads the record through the engine's resource loader; engine::ContentError is logged and
 * answered with a default Settings, while other exception types reach the caller.
 */
#include "kit/Settings.h"

#include "engine/core/ContentError.h"
#include "engine/core/Log.h"
#include "engine/scene/Resources.h"
#include "kit/Constants.h"

namespace Tessivar {

Settings Settings::Load() {
    try {
        return engine::Resources::Load<Settings>(Constants::SETTINGS);
    } catch (const engine::ContentError& error) {
        engine::Log::Error(error.what());
        return {};
    }
}

}  // namespace Tessivar
