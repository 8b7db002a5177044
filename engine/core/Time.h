#pragma once

#include <cstdint>

namespace engine {

// The frame clock as game code reads it. The running engine writes it at the start of each frame.
class Time {
public:
    // The fixed step's sane range: shorter steps cannot keep up with a frame, longer ones miss
    // every contact.
    static constexpr float MIN_FIXED_DELTA_TIME = 0.0001f;
    static constexpr float MAX_FIXED_DELTA_TIME = 1.0f;
    // A frame never runs more fixed steps than this; time beyond them is dropped, as a frame that
    // falls further behind can only fall further still.
    static constexpr int MAX_FIXED_STEPS_PER_FRAME = 4096;

    // Scaled frame time; inside FixedUpdate the fixed step.
    static float DeltaTime() { return _inFixedStep ? _fixedDeltaTime : _deltaTime; }
    static float UnscaledDeltaTime() { return _unscaledDeltaTime; }
    // Scaled seconds since start, at the beginning of this frame (of this step inside FixedUpdate).
    static float TimeSinceStart() { return static_cast<float>(_inFixedStep ? _fixedTime : _time); }
    static double TimeAsDouble() { return _time; }
    static float UnscaledTime() { return static_cast<float>(_unscaledTime); }
    static float RealtimeSinceStartup() { return static_cast<float>(_unscaledTime); }
    static float FixedDeltaTime() { return _fixedDeltaTime; }
    static void SetFixedDeltaTime(float seconds);
    static float FixedTime() { return static_cast<float>(_fixedTime); }
    static float TimeScale() { return _timeScale; }
    // 0 stops physics steps and game-time waits.
    static void SetTimeScale(float scale);
    static float MaximumDeltaTime() { return _maximumDeltaTime; }
    static void SetMaximumDeltaTime(float seconds);
    static int64_t FrameCount() { return _frameCount; }
    static bool InFixedStep() { return _inFixedStep; }

private:
    friend class Engine;
    static void Reset();

    static float _deltaTime;
    static float _unscaledDeltaTime;
    static double _time;
    static double _unscaledTime;
    static double _fixedTime;
    static float _fixedDeltaTime;
    static float _timeScale;
    static float _maximumDeltaTime;
    static int64_t _frameCount;
    static bool _inFixedStep;
};

}  // namespace engine
