/*
 * Plays one whole match with a scripted pad on the booted game: menu, match, pause, result and
 * menu again. SetUp waits for the menu, shortens the match and plugs the pad in. The single test
 * then runs its sections on the same running game, so each starts in the state the one before it
 * left. Input set through the pad takes effect when frames are stepped, and the results are read
 * from the shared game data, the event system's selection and the flow's state.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/input/ScriptedInput.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "framework/Bootstrap.h"
#include "framework/GameBalance.h"
#include "framework/GameData.h"
#include "match/MenuUIScreen.h"
#include "player/MobileInput.h"
#include "tests/match/BootedGame.h"
#include "ui/PausePanel.h"
#include "ui/ResultUIScreen.h"

namespace {

using engine::BootedGame;
using engine::KeyCode;
using engine::PadAxis;
using Veltrum::GameStateID;

// The game played with nothing but a scripted game controller: no mouse, no keyboard.
class PadPlayTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(booted.MenuReady());
        Veltrum::GameData& data = BootedGame::Data();
        // The balance is replaced by an edited copy, so any other holder of the original object
        // keeps its own match time. This happens in the menu, before a match starts.
        auto balance = std::make_shared<Veltrum::GameBalance>(*data.BalanceConfig);
        balance->MatchTime = 8;
        data.BalanceConfig = balance;
        pad.PlugInPad();
        Frames(1);
    }

    void Frames(int count) {
        for (int i = 0; i < count; ++i) booted.Game().Step();
    }
    // The press and the release get a frame each, so two taps in a row stay two separate presses.
    void Tap(KeyCode button) {
        pad.PressKey(button);
        Frames(1);
        pad.ReleaseKey(button);
        Frames(1);
    }
    // The condition is a plain function pointer, which is why InGame is static: a member function
    // or a capturing lambda would not convert.
    bool Until(bool (*done)(), double seconds) { return booted.Flow().StepUntil(done, seconds); }
    static engine::GameObject* Selected() { return engine::EventSystem::Current()->SelectedGameObject(); }
    static bool InGame() { return FlowPlayer::State() == GameStateID::Game; }
    static engine::Transform& Body() { return *BootedGame::Data().Player; }
    static float Yaw() { return Body().EulerAngles().y; }

    BootedGame booted;
    // Bound from booted, so it has to stay declared after it; members are initialised in
    // declaration order.
    engine::ScriptedInput& pad = booted.Game().Input();
};

TEST_F(PadPlayTest, AMatchGoesFromTheMenuToTheResultAndBackWithThePadAlone) {
    // Plugging the pad in shows the selection on the first map's button.
    MenuUIScreen* menu = FlowPlayer::Menu();
    Frames(20);
    // Fatal on a mismatch, because the tap below presses whatever is selected and the rest of the
    // test needs that to be the first map.
    ASSERT_EQ(Selected(), menu->MapButton(MenuUIScreen::FIRST_MAP)->GetGameObject());
    EXPECT_TRUE(engine::EventSystem::Current()->ShowsSelection());
    Tap(KeyCode::PadA);
    ASSERT_TRUE(Until(&PadPlayTest::InGame, 30.0));
    EXPECT_FALSE(MobileInput::Instance->IsMobile) << "the input mode stays desktop";
    EXPECT_EQ(Selected(), nullptr) << "nothing in the match takes the pad's A";

    // Left stick forward walks, past 0.8 it runs; the right stick turns; the trigger fires.
    const engine::Vector3 start = Body().Position();
    pad.MovePadAxis(PadAxis::LeftY, 1.0f);
    Frames(60);
    const float ran = glm::length(Body().Position() - start);
    // Straight-line distance over 60 frames against half the run speed: with a run speed of 6 the
    // player must end more than 3 units away, which leaves room for speeding up.
    EXPECT_GT(ran, 0.5f * BootedGame::Data().BalanceConfig->PlayerRunSpeed);
    pad.MovePadAxis(PadAxis::LeftY, 0.0f);
    const float yaw = Yaw();
    pad.MovePadAxis(PadAxis::RightX, 1.0f);
    Frames(30);
    pad.MovePadAxis(PadAxis::RightX, 0.0f);
    EXPECT_GT(std::abs(Yaw() - yaw), 20.0f);
    const int shots = BootedGame::Data().ShootsCount;
    pad.MovePadAxis(PadAxis::RightTrigger, 1.0f);
    Frames(30);
    EXPECT_GT(BootedGame::Data().ShootsCount, shots);

    // Unplugged mid-fire, the gun stops; plugged in again, it fires again.
    pad.UnplugPad();
    // Two frames let the game notice the missing pad before the count is taken, so a last shot in
    // them does not break the exact comparison below.
    Frames(2);
    const int held = BootedGame::Data().ShootsCount;
    Frames(30);
    EXPECT_EQ(BootedGame::Data().ShootsCount, held);
    pad.PlugInPad();
    pad.MovePadAxis(PadAxis::RightTrigger, 1.0f);
    Frames(30);
    EXPECT_GT(BootedGame::Data().ShootsCount, held);
    pad.MovePadAxis(PadAxis::RightTrigger, 0.0f);

    Tap(KeyCode::PadY);
    Frames(2);
    EXPECT_EQ(MobileInput::Instance->WeaponId, 1);

    // Start pauses; B on the panel is its continue.
    Tap(KeyCode::PadStart);
    auto* panel = engine::Engine::Current().FindObjectOfType<PausePanel>();
    ASSERT_TRUE(panel && panel->IsOpen());
    Frames(20);
    ASSERT_NE(Selected(), nullptr);
    Tap(KeyCode::PadB);
    EXPECT_FALSE(panel->IsOpen());
    EXPECT_FALSE(BootedGame::Data().IsPaused);

    // The match time of 8 set in SetUp lets the match end well within this limit.
    ASSERT_TRUE(Until(&FlowPlayer::InResult, 60.0));
    Frames(20);
    ResultUIScreen* result = FlowPlayer::OpenResult();
    ASSERT_NE(result, nullptr);
    const engine::GameObject* selected = Selected();
    ASSERT_TRUE(selected == result->MenuButton()->GetGameObject() ||
                selected == result->PlayAgainButton()->GetGameObject());
    // B on a result screen leads back to the menu.
    Tap(KeyCode::PadB);
    ASSERT_TRUE(Until(&FlowPlayer::MenuReady, 30.0));
    const std::vector<std::string> events = booted.Events();
    EXPECT_NE(std::find(events.begin(), events.end(), "MATCH 1 START"), events.end());
    // The match just played was number 1, as its start event says, so the stored id has moved on
    // to 2.
    EXPECT_EQ(BootedGame::Player().MatchId, 2);
}

}  // namespace
