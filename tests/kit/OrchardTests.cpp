/*
 * Plays a whole round of the orchard through the real scene: watch an advert to open the tree,
 * gather the fruit, sell it, then restart and look for the same state. The helpers build on each
 * other, with WalkTo steering the stick inside RunUntil, which steps the game until a condition
 * holds. Progress is kept in a scratch data folder that outlives each game instance, which is what
 * makes the restart meaningful. Waits are bounded in game time, so a stuck round fails instead of
 * hanging.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <glm/geometric.hpp>
#include <limits>
#include <memory>
#include <string>

#include "app/HeadlessGame.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/LogCapture.h"
#include "engine/core/Transform.h"
#include "engine/input/ScriptedInput.h"
#include "engine/platform/IAdvertService.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "framework/Bootstrap.h"
#include "framework/SaveExtension.h"
#include "kit/ResourcesSystem.h"
#include "kit/SimpleGame/Fruit.h"
#include "kit/SimpleGame/Tree.h"
#include "kit/SpecialBackpack.h"
#include "kit/UnlockableItem.h"

namespace {

using Tessivar::ResourceType;
using Tessivar::SpecialBackpack;
using Tessivar::SimpleGame::Fruit;
using Tessivar::SimpleGame::Tree;

// Holds the stick. Taps use the next number up, so the two touches can't be mistaken for each
// other.
constexpr int FINGER = 3;

// The orchard played headless: a finger on the on-screen stick walks the farmer, a tap presses
// the buttons, as a person would on a phone.
class OrchardTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test runs going on at the same time out of each other's folder.
        dataDir = std::filesystem::temp_directory_path() / ("orchard-test-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dataDir);
        Open();
    }
    // The game goes first, so nothing is still using the data folder when it is removed.
    void TearDown() override {
        game.reset();
        Veltrum::SaveExtension::Reset();
        std::filesystem::remove_all(dataDir);
    }
    // Also serves as a restart: the old game is destroyed before a new one is built on the same
    // data folder, so what carries over comes from saved data. The fixed seed keeps runs
    // repeatable.
    void Open() {
        game.reset();
        Veltrum::SaveExtension::Reset();
        HeadlessGame::Options options;
        options.Seed = 5;
        options.DataDir = dataDir;
        game = std::make_unique<HeadlessGame>(options);
        game->LoadScene("scenes/orchard.json");
        game->Step(3);
    }

    engine::GameObject& Object(const std::string& name) {
        engine::GameObject* object = game->GetEngine().Find(name);
        if (!object) throw std::runtime_error("no object " + name);
        return *object;
    }
    engine::Vector2 ScreenCentre(const std::string& name) {
        return Object(name).GetComponent<engine::RectTransform>()->ScreenRect().Center();
    }
    // Press and release fall in separate frames, so the game sees the finger down before it is
    // lifted.
    void Tap(const std::string& name) {
        const engine::Vector2 at = ScreenCentre(name);
        game->Input().FingerDown(FINGER + 1, at);
        game->Step();
        game->Input().FingerUp(FINGER + 1);
        game->Step();
    }
    // Steps until `done` holds, or fails after `seconds` of game time.
    void RunUntil(const std::function<bool()>& done, float seconds, const std::string& what) {
        // FAIL only leaves this function. Callers carry on after a timeout, so a loop of waits has
        // to check HasFailure itself.
        const int frames = static_cast<int>(seconds / game->FrameTime());
        for (int i = 0; i < frames; ++i) {
            if (done()) return;
            game->Step();
        }
        FAIL() << "gave up waiting for " << what;
    }
    // Holds the stick toward a point on the ground until the farmer is within `reach` of it.
    void WalkTo(const std::function<engine::Vector3()>& goal, float reach, float seconds,
                const std::string& what) {
        const engine::Vector2 centre = ScreenCentre("Joystick");
        game->Input().FingerDown(FINGER, centre);
        game->Step();
        RunUntil(
            [&] {
                // The goal is asked for again every frame, as it may change on the way. Height is
                // dropped so that only ground distance counts, and ground z becomes the screen's
                // y. Normalizing can't meet a zero vector here, because any length below the reach
                // has already returned.
                engine::Vector3 offset = goal() - Farmer().Position();
                offset.y = 0.0f;
                if (glm::length(offset) < reach) return true;
                const engine::Vector2 direction = glm::normalize(engine::Vector2(offset.x, offset.z));
                game->Input().FingerMoveTo(FINGER, centre + direction * 100.0f);
                return false;
            },
            seconds, what);
        game->Input().FingerUp(FINGER);
        game->Step();
    }

    engine::Transform& Farmer() { return *Object("Farmer").GetTransform(); }
    SpecialBackpack& Basket() { return *Object("Basket").GetComponent<SpecialBackpack>(); }
    Tree& AppleTree() { return *Object("Apple Tree").GetComponent<Tree>(); }
    int Banknotes() {
        return Tessivar::ResourcesSystem::Instance()->GetResourceCount(ResourceType::Banknotes);
    }
    bool AdvertReady() {
        return game->GetEngine().GetModule<engine::IAdvertService>()->IsRewardedVideoAvailable();
    }
    // The fallen fruit nearest to the farmer.
    engine::Vector3 NearestFruit() {
        // With no fallen fruit the farmer's own position comes back. The test relies on this
        // twice: as a sign that nothing has dropped yet, and to end a walk at once when no fruit
        // is left.
        engine::Vector3 best = Farmer().Position();
        float bestDistance = std::numeric_limits<float>::max();
        for (Fruit* fruit : game->GetEngine().FindObjectsOfType<Fruit>()) {
            if (!fruit->IsFallen()) continue;
            const float distance = glm::distance(fruit->GetTransform()->Position(), Farmer().Position());
            if (distance < bestDistance) {
                bestDistance = distance;
                best = fruit->GetTransform()->Position();
            }
        }
        return best;
    }

    engine::LogCapture logs;
    std::filesystem::path dataDir;
    std::unique_ptr<HeadlessGame> game;
};

TEST_F(OrchardTest, UnlockPickSellAndKeepTheBanknotes) {
    ASSERT_EQ(Banknotes(), 0);
    ASSERT_FALSE(AppleTree().IsUnlocked());

    // The unlock button is tapped only once an advert can be shown, since the tree opens through
    // its reward.
    RunUntil([&] { return AdvertReady(); }, 30.0f, "a rewarded advert to be ready");
    Tap("Apple Tree Unlock");
    RunUntil([&] { return AppleTree().IsUnlocked(); }, 30.0f, "the apple tree to open");
    EXPECT_FALSE(Object("Apple Tree").GetComponent<Tessivar::UnlockableItem>()->IsAwaitingReward());

    RunUntil([&] { return AppleTree().FruitCount() == 6 && NearestFruit() != Farmer().Position(); }, 12.0f,
             "the tree to fill and drop its fruit");
    game->Step(90);  // let the fruit come to rest on the grass
    // Picking a fruit moves the goal on to the next nearest, so one walk may gather several and
    // later walks then end immediately.
    for (int picked = 0; picked < 6 && !HasFailure(); ++picked)
        WalkTo([&] { return NearestFruit(); }, 0.2f, 20.0f, "fruit " + std::to_string(picked));
    RunUntil([&] { return Basket().ItemsCount() == 6; }, 2.0f, "six apples in the basket");
    EXPECT_EQ(Basket().ShowedItemsType(), SpecialBackpack::ResourceType::Apple);

    WalkTo([&] { return Object("Sell Spot").GetTransform()->Position(); }, 0.3f, 20.0f, "the stall");
    // The wait ends at the first balance above zero, so the next check also requires all six
    // apples, at 5 each, to be paid for within one frame.
    RunUntil([&] { return Banknotes() > 0; }, 2.0f, "the sale");
    EXPECT_EQ(Banknotes(), 6 * 5);
    EXPECT_EQ(Basket().ItemsCount(), 0);
    EXPECT_EQ(Object("Count").GetComponent<engine::Text>()->Value, "30");

    // After the restart the balance, the open tree and the on-screen count must all come back
    // without playing again.
    Open();
    EXPECT_EQ(Banknotes(), 30);
    EXPECT_TRUE(AppleTree().IsUnlocked());
    EXPECT_EQ(Object("Count").GetComponent<engine::Text>()->Value, "30");
}

}  // namespace
