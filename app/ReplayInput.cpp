/*
 * Replays a recording one frame per poll. BeforeFrame looks at the coming frame without using it
 * up; Feed applies its events and moves on. NextStep must therefore be read between the two, and
 * the loop must stop once Done is true.
 */
#include "app/ReplayInput.h"

#include <memory>

#include "engine/core/Engine.h"
#include "engine/core/Screen.h"
#include "engine/input/InputSystem.h"
#include "engine/platform/LocalAdvertService.h"

ReplayInput& ReplayInput::Install(engine::Engine& engine, const Replay& replay) {
    auto source = std::make_unique<ReplayInput>(replay);
    // Taken before ownership passes to the input system; the object itself stays where it is on
    // the heap.
    ReplayInput& installed = *source;
    engine.AddModule(std::make_unique<engine::InputSystem>(std::move(source)));
    // Outcomes are handed over only if the advert service is already in the engine.
    if (auto* adverts = engine.GetModule<engine::LocalAdvertService>()) adverts->PlayOutcomes(replay.Adverts);
    return installed;
}

void ReplayInput::BeforeFrame() {
    if (Done()) return;
    // A frame without a size keeps the last recorded one.
    if (const auto& size = _replay.Frames[_next].ScreenSize) _screen = size;
    KeepScreen();
}

void ReplayInput::KeepScreen() const {
    if (!_screen ||
        (engine::Screen::Width() == _screen->first && engine::Screen::Height() == _screen->second))
        return;
    engine::Screen::SetSize(_screen->first, _screen->second);
}

void ReplayInput::Feed(engine::InputState& state) {
    if (Done()) return;
    KeepScreen();
    for (const engine::InputEvent& event : _replay.Frames[_next].Events) state.Apply(event);
    ++_next;
}
