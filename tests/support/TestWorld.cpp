/*
 * Builds, steps and tears down the engine a test runs in. The seed makes the shared random source
 * repeatable, while the folder name draws on system entropy so that test runs side by side do not
 * share files.
 */
#include "tests/support/TestWorld.h"

#include <cmath>
#include <random>

#include "engine/core/Random.h"

namespace engine {

TestWorld::TestWorld(uint64_t seed, float frameTime)
    : _engine(std::make_unique<Engine>()), _frameTime(frameTime) {
    Random::Shared().Seed(seed);
    std::random_device entropy;
    _dataFolder = std::filesystem::temp_directory_path() /
                  ("skirmish-test-" + std::to_string(entropy()) + "-" + std::to_string(entropy()));
    std::filesystem::create_directories(_dataFolder);
}

TestWorld::~TestWorld() {
    // The engine goes first, so that nothing in it still uses the folder being removed. The error
    // code keeps a failed removal from throwing out of the destructor.
    _engine.reset();
    std::error_code ignored;
    std::filesystem::remove_all(_dataFolder, ignored);
}

GameObject* TestWorld::CreateObject(std::string name, Transform* parent) {
    return _engine->CreateObject(std::move(name), parent, nullptr);
}

void TestWorld::Step(int frames) {
    for (int i = 0; i < frames; ++i) _engine->Tick(_frameTime);
}

void TestWorld::StepSeconds(float seconds) {
    // Rounds up to whole frames; the 1e-4 stops a quotient such as 20.00001 from adding a 21st.
    Step(static_cast<int>(std::ceil(seconds / _frameTime - 1e-4f)));
}

}  // namespace engine
