#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <vector>

#include "app/BotStallWatch.h"
#include "app/HeadlessGame.h"
#include "combat/BotMachineGun.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Json.h"
#include "engine/core/Transform.h"
#include "framework/Bootstrap.h"
#include "framework/GameData.h"

namespace {

// The arena over a few seeds: no bot holding a living target in its sight goes 5 s without a
// shot, however the crowd keeps it from its side-step point or its walk would turn it. The full
// measure over twenty 300-second matches is bench_bot_stalls.
TEST(BotStalls, NoBotWithATargetInSightWaitsFiveSecondsToFire) {
    const std::filesystem::path dataDir =
        std::filesystem::temp_directory_path() / ("stall-test-" + std::to_string(::getpid()));
    for (const uint64_t seed : {1u, 4u, 16u, 20u}) {
        HeadlessGame::Options options;
        options.Seed = seed;
        options.DataDir = dataDir;
        HeadlessGame game(options);
        game.LoadScene("scenes/arena.json");
        BotStallWatch watch;
        for (int frame = 0; frame < 150 * 60; ++frame) {
            game.Step();
            watch.Observe();
        }
        const BotStallWatch::Wait& longest = watch.Longest();
        EXPECT_LT(longest.Seconds, 5.0)
            << "seed " << seed << ": " << (longest.IsCommandos ? "commando " : "enemy ") << longest.Id
            << " at " << longest.At << " s";
    }
    std::filesystem::remove_all(dataDir);
}

// Two bots meeting head-on in a way too narrow to pass each other hold each other still; each
// must turn to another of its points instead of standing there for the rest of the match.
TEST(BotStalls, PatrollingBotsHeldHeadOnWalkOnToAnotherPoint) {
    const std::filesystem::path dataDir =
        std::filesystem::temp_directory_path() / ("held-test-" + std::to_string(::getpid()));
    HeadlessGame::Options options;
    options.DataDir = dataDir / "data";
    // A copy of the content whose arena has a 1.5 m wide, 12 m long passage along x at z -19.
    const std::filesystem::path content = dataDir / "content";
    std::filesystem::create_directories(dataDir);
    std::filesystem::copy(options.ContentDir, content, std::filesystem::copy_options::recursive);
    options.ContentDir = content;
    engine::Json scene = engine::Json::parse(std::ifstream(content / "scenes/arena.json"));
    for (const float z : {-20.0f, -18.0f}) {
        scene["objects"].push_back(
            {{"name", "PassageWall"},
             {"transform", {{"position", {0.0f, 1.0f, z}}, {"scale", {12.0f, 2.0f, 0.5f}}}},
             {"components", engine::Json::array({{{"type", "BoxCollider"}}})}});
    }
    std::ofstream(content / "scenes/arena.json") << scene.dump();
    HeadlessGame game(options);
    game.LoadScene("scenes/arena.json");
    game.Step(3);
    Veltrum::GameData& data = *Veltrum::Bootstrap::Instance()->GetGameData();
    ASSERT_GE(data.CommandosBots.size(), 2u);
    for (const auto* team : {&data.CommandosBots, &data.EnemiesBots}) {
        for (size_t i = 0; i < team->size(); ++i) {
            if (team != &data.CommandosBots || i >= 2) (*team)[i].Bot->GetGameObject()->SetActive(false);
        }
    }
    const auto point = [&game](const engine::Vector3& at) {
        engine::GameObject* object = game.GetEngine().CreateObject("Point", nullptr, nullptr);
        object->GetTransform()->SetPosition(at);
        return engine::Ref<engine::Transform>(object->GetTransform());
    };
    // Each starts at one end bound for the other; once they are in the passage each may also
    // turn back to a point on its own side.
    const float ends[2] = {-9.0f, 9.0f};
    std::vector<engine::Ref<engine::Transform>> far[2], both[2];
    for (int i = 0; i < 2; ++i) {
        far[i] = {point(engine::Vector3(-ends[i], 0.0f, -19.0f))};
        both[i] = {far[i][0], point(engine::Vector3(ends[i], 0.0f, -12.0f))};
        BotMachineGun& bot = *data.CommandosBots[static_cast<size_t>(i)].Bot;
        bot.GetTransform()->SetPosition(engine::Vector3(ends[i], 0.1f, -19.0f));
        bot.Initialize(far[i], data.CommandosBots[static_cast<size_t>(i)]);
    }
    game.Step(static_cast<int>(3.0f / game.FrameTime()));
    engine::Vector3 anchor[2];
    double since[2] = {0.0, 0.0};
    double longest = 0.0;
    for (int i = 0; i < 2; ++i) {
        BotMachineGun& bot = *data.CommandosBots[static_cast<size_t>(i)].Bot;
        bot.Initialize(both[i], data.CommandosBots[static_cast<size_t>(i)]);
        anchor[i] = bot.GetTransform()->Position();
    }
    for (double time = 0.0; time < 90.0; time += game.FrameTime()) {
        game.Step();
        for (int i = 0; i < 2; ++i) {
            const engine::Vector3 at =
                data.CommandosBots[static_cast<size_t>(i)].Bot->GetTransform()->Position();
            if (glm::distance(at, anchor[i]) >= 1.0f) {
                anchor[i] = at;
                since[i] = time;
            }
            longest = std::max(longest, time - since[i]);
        }
    }
    EXPECT_LT(longest, 20.0) << "a bot stood still";
    std::filesystem::remove_all(dataDir);
}

}  // namespace
