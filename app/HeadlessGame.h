#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

namespace engine {
class Engine;
class AutopilotInput;
class ScriptedInput;
}  // namespace engine

// The game's engine set-up without a window: scenes, physics, navigation (built from each loaded
// scene's "navigation" settings), animation, null audio and scripted input, stepped with a fixed
// frame time. The same seed and content give the same run.
class HeadlessGame {
public:
    struct Options {
        uint64_t Seed = 1;
        float FrameTime = 1.0f / 60.0f;
        // Where player data is stored; empty keeps the platform's default.
        std::filesystem::path DataDir;
        std::filesystem::path ContentDir = "content";
        // Input comes from an autopilot source (give it a pilot) instead of plain scripted input.
        bool Autopilot = false;
        // Adverts close by themselves at their end (no one is there to close them).
        bool AutoCloseAdverts = true;
        // Where navigation meshes are kept between runs; empty keeps them for this run only.
        std::filesystem::path NavMeshCacheDir;
    };

    explicit HeadlessGame(const Options& options);
    ~HeadlessGame();
    HeadlessGame(const HeadlessGame&) = delete;
    HeadlessGame& operator=(const HeadlessGame&) = delete;

    engine::Engine& GetEngine() { return *_engine; }
    engine::ScriptedInput& Input() { return *_input; }
    // The autopilot source when the options asked for one, else nullptr.
    engine::AutopilotInput* Autopilot() const { return _autopilot; }
    // Errors found in the project settings.
    int ProjectErrors() const { return _projectErrors; }
    float FrameTime() const { return _frameTime; }
    int64_t Frames() const { return _frames; }
    double SimulatedSeconds() const { return static_cast<double>(_frames) * _frameTime; }

    // A build index ("5") or a content path ("scenes/arena.json"); it loads at the next step.
    void LoadScene(const std::string& scene);
    void Step(int frames = 1);
    // One frame of the given length (a replay's recorded step).
    void StepBy(float frameTime);
    // Tells every component that the application quits, once.
    void Quit();

private:
    void AddModules(const Options& options);

    std::unique_ptr<engine::Engine> _engine;
    engine::ScriptedInput* _input = nullptr;
    engine::AutopilotInput* _autopilot = nullptr;
    float _frameTime;
    int64_t _frames = 0;
    int _projectErrors = 0;
};
