#pragma once

#include <cstdint>
#include <optional>
#include <utility>

#include "app/ReplayFile.h"
#include "engine/input/InputSource.h"

namespace engine {
class Engine;
}

// Plays a recording's input: each poll feeds the next recorded frame's events. It also hands
// the recorded advert outcomes to the engine's advert service. Step the engine with NextStep()
// after BeforeFrame() until Done().
class ReplayInput final : public engine::InputSource {
public:
    explicit ReplayInput(const Replay& replay) : _replay(replay) {}

    // Adds an input system fed by a new replay source to the engine (it becomes the current one)
    // and gives the advert service the recorded outcomes. The replay must outlive the engine.
    static ReplayInput& Install(engine::Engine& engine, const Replay& replay);

    bool Done() const { return _next >= _replay.Frames.size(); }
    // Sets the screen the coming frame had; call before each frame. Each poll sets it again, over
    // what a window of another size would have set.
    void BeforeFrame();
    // The coming frame's time step.
    float NextStep() const { return _replay.Frames[_next].DeltaTime; }
    size_t FramesPlayed() const { return _next; }

    void Feed(engine::InputState& state) override;

private:
    void KeepScreen() const;

    const Replay& _replay;
    size_t _next = 0;
    std::optional<std::pair<int, int>> _screen;
};
