#pragma once

#include "engine/input/InputState.h"

namespace engine {

// A device layer the input system polls once per frame, at the frame's input step. It writes
// what happened since the last poll into the state, which has already begun the new frame.
class InputSource {
public:
    virtual ~InputSource() = default;
    virtual void Feed(InputState& state) = 0;
};

}  // namespace engine
