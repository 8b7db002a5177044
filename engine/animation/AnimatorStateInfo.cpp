/*
 * Reads a state's name and playing time through a pointer that may be null, giving an empty name
 * and zero length then.
 */
#include "engine/animation/AnimatorStateInfo.h"

#include <cmath>

namespace engine {

const std::string& AnimatorStateInfo::Name() const {
    static const std::string NONE;
    return _state ? _state->Name : NONE;
}

float AnimatorStateInfo::Length() const {
    // Speed zero would divide by zero; at speed -2 a 4 second state lasts 2 seconds.
    if (!_state || _state->Speed == 0.0f) return 0.0f;
    return _state->Duration / std::abs(_state->Speed);
}

}  // namespace engine
