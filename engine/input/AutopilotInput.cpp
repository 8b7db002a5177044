/*
 * Runs the pilot, if one is set, before the scripted hands feed the frame, so its presses can
 * reach that same poll.
 */
#include "engine/input/AutopilotInput.h"

#include "engine/core/Engine.h"
#include "engine/input/InputSystem.h"

namespace engine {

AutopilotInput& AutopilotInput::Install(Engine& engine, uint64_t seed) {
    auto source = std::make_unique<AutopilotInput>(seed);
    // Taken before the move, after which `source` is null and the input system owns the object.
    AutopilotInput& autopilot = *source;
    engine.AddModule(std::make_unique<InputSystem>(std::move(source)));
    return autopilot;
}

void AutopilotInput::Feed(InputState& state) {
    if (_pilot) _pilot->Act(_hands, _dice);
    _hands.Feed(state);
}

}  // namespace engine
