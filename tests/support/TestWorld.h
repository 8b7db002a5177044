#pragma once

#include <filesystem>
#include <memory>

#include "engine/core/Engine.h"
#include "engine/core/LogCapture.h"

namespace engine {

// A headless world for tests: a running engine, a seeded random source, a temporary data folder
// removed afterwards, captured log lines, and stepping with a fixed frame time.
class TestWorld {
public:
    explicit TestWorld(uint64_t seed = 1234, float frameTime = 1.0f / 60.0f);
    ~TestWorld();
    TestWorld(const TestWorld&) = delete;
    TestWorld& operator=(const TestWorld&) = delete;

    Engine& GetEngine() { return *_engine; }
    LogCapture& Logs() { return _log; }
    const std::filesystem::path& DataFolder() const { return _dataFolder; }
    float FrameTime() const { return _frameTime; }

    GameObject* CreateObject(std::string name, Transform* parent = nullptr);
    void Step(int frames = 1);
    // Steps whole frames until at least `seconds` of frame time have passed.
    void StepSeconds(float seconds);

private:
    LogCapture _log;
    std::unique_ptr<Engine> _engine;
    std::filesystem::path _dataFolder;
    float _frameTime;
};

}  // namespace engine
