/*
 * Holds the frame clock's shared state and guards the settings that can be changed. A rejected
 * value throws before anything is stored, so the earlier setting stays in force.
 */
#include "engine/core/Time.h"

#include <stdexcept>

namespace engine {

float Time::_deltaTime = 0.0f;
float Time::_unscaledDeltaTime = 0.0f;
double Time::_time = 0.0;
double Time::_unscaledTime = 0.0;
double Time::_fixedTime = 0.0;
float Time::_fixedDeltaTime = 0.02f;
float Time::_timeScale = 1.0f;
float Time::_maximumDeltaTime = 1.0f / 3.0f;
int64_t Time::_frameCount = 0;
bool Time::_inFixedStep = false;

void Time::SetFixedDeltaTime(float seconds) {
    // Written as a negated range test so that NaN, which fails every comparison, is rejected as
    // well.
    if (!(seconds >= MIN_FIXED_DELTA_TIME && seconds <= MAX_FIXED_DELTA_TIME))
        throw std::invalid_argument("the fixed step must be from 0.0001 to 1 seconds");
    _fixedDeltaTime = seconds;
}

void Time::SetTimeScale(float scale) {
    // Zero is accepted and freezes scaled time; NaN is refused.
    if (!(scale >= 0.0f)) throw std::invalid_argument("the time scale cannot be negative");
    _timeScale = scale;
}

void Time::SetMaximumDeltaTime(float seconds) {
    if (!(seconds > 0.0f)) throw std::invalid_argument("the frame time cap must be longer than 0 seconds");
    _maximumDeltaTime = seconds;
}

// Repeats the initial values above, so both places must change together.
void Time::Reset() {
    _deltaTime = 0.0f;
    _unscaledDeltaTime = 0.0f;
    _time = 0.0;
    _unscaledTime = 0.0;
    _fixedTime = 0.0;
    _fixedDeltaTime = 0.02f;
    _timeScale = 1.0f;
    _maximumDeltaTime = 1.0f / 3.0f;
    _frameCount = 0;
    _inFixedStep = false;
}

}  // namespace engine
