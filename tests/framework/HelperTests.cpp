/*
 * Exercises the framework's list, math, undo, camera and collision helpers one at a time. The list
 * and command tests run on plain values, while those that need transforms, cameras or colliders
 * build their own TestWorld and check fields, logs or events in it. The random generator and the
 * screen size are reached through static calls rather than through a world, so a test that relies
 * on either sets it first.
 */
#include <gtest/gtest.h>

#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "framework/CollectionExtensions.h"
#include "framework/CommandProcessor.h"
#include "framework/MathExtentions.h"
#include "tests/support/TestWorld.h"

namespace Veltrum {
namespace {

TEST(CollectionExtensions, PushKeepsABoundedHistory) {
    struct Case {
        std::vector<std::string> before;
        int maxCount;
        std::vector<std::string> after;
    };
    // At or above maxCount the first element goes and the new one lands at index maxCount - 1.
    // With four elements and a limit of 2, A is removed and X is inserted at index 1, giving B, X,
    // C, D, so an overlong list keeps its length instead of being cut down.
    const Case cases[] = {
        {{"A", "B", "C"}, 3, {"B", "C", "X"}},
        {{"A"}, 3, {"A", "X"}},
        {{"A", "B", "C", "D"}, 2, {"B", "X", "C", "D"}},
    };
    for (const Case& c : cases) {
        std::vector<std::string> list = c.before;
        CollectionExtensions::Push(list, std::string("X"), c.maxCount);
        EXPECT_EQ(list, c.after);
    }
}

TEST(CollectionExtensions, GetRandomWithMaxZeroCoversTheWholeList) {
    // A fixed seed makes the 200 draws repeatable, so the test cannot fail now and then by missing
    // one of the four values.
    engine::Random::Shared().Seed(7);
    const std::vector<int> list{1, 2, 3, 4};
    std::set<int> seen;
    for (int i = 0; i < 200; ++i) seen.insert(CollectionExtensions::GetRandom(list));
    EXPECT_EQ(seen, (std::set<int>{1, 2, 3, 4}));
    int index = -1;
    // The lower bound is included and the upper one is not: 2 to 3 leaves index 2 alone, which
    // holds the value 3.
    EXPECT_EQ(CollectionExtensions::GetRandom(list, index, 2, 3), 3);
    EXPECT_EQ(index, 2);
}

TEST(MathExtentions, RangesAndDirections) {
    EXPECT_FLOAT_EQ(MathExtentions::GetPercentOfValueInRange(15.0f, 10.0f, 20.0f), 0.5f);
    engine::TestWorld world;
    engine::Transform* from = world.CreateObject("from")->GetTransform();
    engine::Transform* to = world.CreateObject("to")->GetTransform();
    to->SetPosition({3.0f, 5.0f, 4.0f});
    // The difference is (3, 5, 4) and its y is zeroed, not the positions. The remaining (3, 0, 4)
    // has length 5, hence 0.6 and 0.8 once normalized.
    EXPECT_EQ(MathExtentions::GetDirectionIgnoreY(*from, *to), engine::Vector3(3.0f, 0.0f, 4.0f));
    const engine::Vector3 flat = MathExtentions::GetDirectionNormalizedIgnoreY(*from, *to);
    EXPECT_NEAR(flat.x, 0.6f, 1e-6f);
    EXPECT_NEAR(flat.z, 0.8f, 1e-6f);
    // Two equal positions have no direction; the result must be zero rather than the NaN of a
    // division by zero length.
    EXPECT_EQ(MathExtentions::GetDirectionNormalized(*from, *from), engine::Vector3(0.0f));
}

TEST(CommandProcessor, UndoTakesTheOldestCommand) {
    struct Noting : ICommand {
        std::vector<std::string>* log;
        std::string name;
        Noting(std::vector<std::string>* l, std::string n) : log(l), name(std::move(n)) {}
        void Execute() override { log->push_back("do " + name); }
        void Undo() override { log->push_back("undo " + name); }
    };
    // Declared before the processor so that it outlives the commands, which hold a plain pointer
    // to it.
    std::vector<std::string> log;
    CommandProcessor processor(1);
    processor.Process(std::make_shared<Noting>(&log, "A"));
    processor.Process(std::make_shared<Noting>(&log, "B"));
    processor.Undo();
    processor.Undo();
    // Both commands are already undone, so this third call must do nothing. The log would show a
    // fifth entry otherwise.
    processor.Undo();
    EXPECT_EQ(log, (std::vector<std::string>{"do A", "do B", "undo A", "undo B"}));
    // A null command is refused before it is queued; the Undo that follows finds nothing to run
    // and the log stays at four entries.
    EXPECT_THROW(processor.Process(nullptr), std::invalid_argument);
    processor.Undo();
    EXPECT_EQ(log.size(), 4u);
}

}  // namespace
}  // namespace Veltrum

#include "engine/core/Screen.h"
#include "framework/CameraInstaller.h"

namespace Veltrum {
namespace {

TEST(CameraInstaller, KeepsTheReferenceHorizontalViewOnAWiderScreen) {
    engine::TestWorld world;
    engine::Screen::SetSize(2400, 1080);
    auto* camera = world.CreateObject("camera")->AddComponent<engine::Camera>();
    auto* untouched = world.CreateObject("other")->AddComponent<engine::Camera>();
    auto* installer = world.CreateObject("installer")->AddComponent<CameraInstaller>();
    installer->scaleFOV = true;
    installer->cameras = {camera};
    installer->targetResolution = {1920.0f, 1080.0f};
    installer->Process();
    // The vertical angle shrinks so that the horizontal one stays: tan(30°) × 1.7778 / 2.2222 =
    // 0.4619, whose arctangent doubled is about 49.6 degrees.
    EXPECT_NEAR(camera->FieldOfView, 49.6f, 0.05f);
    EXPECT_FLOAT_EQ(untouched->FieldOfView, 60.0f);
    EXPECT_TRUE(world.Logs().Contains(engine::LogLevel::Info,
                                      "Current screen size is 2400x1080. Aspect ratio is 2.2222"));
    installer->AddCamera(camera, false);
    EXPECT_TRUE(world.Logs().Contains(engine::LogLevel::Info, "Camera was already added"));
    // The size does not belong to the world and would stay at 2400x1080 after it is gone.
    engine::Screen::SetSize(1280, 720);
}

TEST(CameraInstaller, SwitchedOffItLeavesCamerasAndWritesNothing) {
    engine::TestWorld world;
    auto* camera = world.CreateObject("camera")->AddComponent<engine::Camera>();
    auto* installer = world.CreateObject("installer")->AddComponent<CameraInstaller>();
    // scaleFOV is left at its default, so even with all cameras selected Process must change no
    // angle and log nothing.
    installer->allCameras = true;
    installer->Process();
    EXPECT_FLOAT_EQ(camera->FieldOfView, 60.0f);
    EXPECT_TRUE(world.Logs().Entries().empty());
}

}  // namespace
}  // namespace Veltrum

#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "framework/CollisionListener.h"

namespace Veltrum {
namespace {

TEST(CollisionListener, RelaysTriggerContactsWithTheOtherObjectsTransform) {
    engine::TestWorld world;
    world.GetEngine().AddModule(std::make_unique<engine::PhysicsWorld>());
    engine::GameObject* zone = world.CreateObject("zone");
    zone->AddComponent<engine::BoxCollider>()->IsTrigger = true;
    auto* listener = zone->AddComponent<CollisionListener>();
    std::vector<std::string> seen;
    listener->TriggerEnterEvent.AddListener(
        [&](engine::Ref<engine::Transform> other) { seen.push_back("in " + other->GetName()); });
    listener->TriggerExitEvent.AddListener(
        [&](engine::Ref<engine::Transform> other) { seen.push_back("out " + other->GetName()); });
    engine::GameObject* ball = world.CreateObject("ball");
    ball->GetTransform()->SetPosition({0.0f, 3.0f, 0.0f});
    ball->AddComponent<engine::BoxCollider>()->Size = engine::Vector3(0.2f);
    ball->AddComponent<engine::Rigidbody>();
    world.StepSeconds(1.5f);
    // Comparing the whole list also rules out repeated events while the ball is inside the zone.
    EXPECT_EQ(seen, (std::vector<std::string>{"in ball", "out ball"}));
}

}  // namespace
}  // namespace Veltrum
