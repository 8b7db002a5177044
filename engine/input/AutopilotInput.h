#pragma once

#include <cstdint>
#include <memory>

#include "engine/core/Random.h"
#include "engine/input/InputSource.h"
#include "engine/input/ScriptedInput.h"

namespace engine {

class Engine;

// A source that plays by itself: at every poll its pilot looks at the world and works the same
// keys, mouse and fingers a person would, through a scripted source that then feeds the frame.
// The pilot has its own seeded random source, so a seed reproduces a run.
class AutopilotInput final : public InputSource {
public:
    class Pilot {
    public:
        virtual ~Pilot() = default;
        // Called once per poll, before the frame's input is fed.
        virtual void Act(ScriptedInput& hands, Random& dice) = 0;
    };

    explicit AutopilotInput(uint64_t seed) : _dice(seed) {}

    // Adds an input system fed by a new autopilot source to the engine and returns the source.
    static AutopilotInput& Install(Engine& engine, uint64_t seed);

    void SetPilot(std::unique_ptr<Pilot> pilot) { _pilot = std::move(pilot); }
    Pilot* GetPilot() const { return _pilot.get(); }
    // What the pilot presses, open to code that wants to press something too.
    ScriptedInput& Hands() { return _hands; }

    void Feed(InputState& state) override;

private:
    ScriptedInput _hands;
    Random _dice;
    std::unique_ptr<Pilot> _pilot;
};

}  // namespace engine
