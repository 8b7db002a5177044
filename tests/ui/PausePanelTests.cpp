/*
 * Drives the pause panel inside a booted game, by key presses, button clicks and direct calls, and
 * checks the panel, the game data, the stored record and the events sent. The fixture's tests
 * begin in a running match with the panel already found. The parameterised test boots its own game
 * instead, so that it can leave while the map loads or once the result is shown. Input and state
 * changes take effect only as the game is stepped, so waits are written as steps with a time
 * limit.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioListener.h"
#include "engine/core/Engine.h"
#include "engine/core/Transform.h"
#include "engine/input/KeyCode.h"
#include "engine/input/ScriptedInput.h"
#include "engine/ui/Button.h"
#include "engine/ui/Slider.h"
#include "framework/Bootstrap.h"
#include "framework/GameBalance.h"
#include "framework/PlayerDataInstaller.h"
#include "framework/SaveExtension.h"
#include "match/MenuUIScreen.h"
#include "tests/match/BootedGame.h"
#include "ui/PausePanel.h"

namespace {

using engine::BootedGame;
using Veltrum::GameStateID;

// The pointer to the panel is borrowed from the engine; the fixture neither creates nor deletes
// it.
class PausePanelTest : public ::testing::Test {
protected:
    // A fatal failure here keeps the test body from running, so the tests can use `panel` without
    // a null check.
    void SetUp() override {
        ASSERT_TRUE(booted.MenuReady());
        ASSERT_TRUE(booted.Flow().Click(*FlowPlayer::Menu()->MapButton(2)));
        // The click only starts the loading, so the state is polled until it becomes Game, for 5
        // seconds at most.
        ASSERT_TRUE(booted.Flow().StepUntil([] { return FlowPlayer::State() == GameStateID::Game; }, 5.0));
        panel = engine::Engine::Current().FindObjectOfType<PausePanel>();
        ASSERT_NE(panel, nullptr);
    }
    // The panel polls its button in Update, so one step has to run while the key is down. The
    // second step lets the release be seen, so that the next call counts as a new press.
    void PressEscape() {
        booted.Game().Input().PressKey(engine::KeyCode::Escape);
        booted.Game().Step();
        booted.Game().Input().ReleaseKey(engine::KeyCode::Escape);
        booted.Game().Step();
    }
    // Returns the first button whose game object has this name. It throws when there is none, as a
    // reference can't be null, and GoogleTest reports the exception as a failure.
    engine::Button& ButtonNamed(const std::string& name) {
        for (engine::Button* button : engine::Engine::Current().FindObjectsOfType<engine::Button>()) {
            if (button->GetGameObject()->GetName() == name) return *button;
        }
        throw std::logic_error("no button " + name);
    }
    // Reads the saved text rather than the player data in memory, so a test can tell a stored
    // change from one that is merely applied.
    static std::string StoredRecord() {
        return Veltrum::SaveExtension::Storage().GetText(Veltrum::PlayerDataInstaller::saveKey);
    }

    BootedGame booted;
    PausePanel* panel = nullptr;
};

TEST_F(PausePanelTest, EscapeOpensItAndContinueClosesItSavingTheSettingsChangedMeanwhile) {
    PressEscape();
    EXPECT_TRUE(panel->IsOpen());
    EXPECT_TRUE(BootedGame::Data().IsPaused);
    // The volume applies at once; the record changes only when the panel closes.
    engine::Slider* volume = nullptr;
    // Other settings have sliders too, so the volume's is told apart by the name of its parent
    // object.
    for (engine::Slider* slider : engine::Engine::Current().FindObjectsOfType<engine::Slider>()) {
        if (slider->GetTransform()->Parent()->GetGameObject()->GetName() == "Volume") volume = slider;
    }
    ASSERT_NE(volume, nullptr);
    // The change reaches the panel's volume handler, which sets both values checked next. 0.25 is
    // exact in binary, so the record can be searched for the same digits.
    volume->SetValue(0.25f);
    EXPECT_FLOAT_EQ(engine::AudioListener::Volume(), 0.25f);
    EXPECT_FLOAT_EQ(BootedGame::Player().Volume, 0.25f);
    ASSERT_TRUE(booted.Flow().Click(ButtonNamed("ContinueButton")));
    EXPECT_FALSE(panel->IsOpen());
    EXPECT_FALSE(BootedGame::Data().IsPaused);
    EXPECT_NE(StoredRecord().find("\"Volume\":0.25"), std::string::npos) << StoredRecord();
    // The first closing went through the button; this round covers the branch of Update that
    // closes an open panel.
    PressEscape();
    EXPECT_TRUE(panel->IsOpen());
    PressEscape();
    EXPECT_FALSE(panel->IsOpen());
}

TEST_F(PausePanelTest, LeavingAsksFirstThenReportsTheMatchAsStoppedAndOpensTheMenu) {
    PressEscape();
    ASSERT_TRUE(booted.Flow().Click(ButtonNamed("MainMenuButton")));
    ASSERT_TRUE(booted.Flow().Click(ButtonNamed("CancelButton")));
    // Cancelling takes away the warning alone: the panel stays open and the match goes on.
    EXPECT_TRUE(panel->IsOpen());
    EXPECT_EQ(FlowPlayer::State(), GameStateID::Game);
    ASSERT_TRUE(booted.Flow().Click(ButtonNamed("MainMenuButton")));
    ASSERT_TRUE(booted.Flow().Click(ButtonNamed("BackToMenuButton")));
    EXPECT_TRUE(booted.Flow().StepUntil(&FlowPlayer::MenuReady, 3.0));
    EXPECT_EQ(engine::Engine::Current().ActiveScene()->BuildIndex(), 1);
    EXPECT_FALSE(BootedGame::Data().IsPaused);
    const std::vector<std::string> events = booted.Events();
    // The order matters: the start, then the figures, then the reason for stopping. Nothing is
    // played in between, so each figure is expected to be zero.
    const std::vector<std::string> expected = {"MATCH 1 START",
                                               "MATCH 1 RESULT. Kills-0",
                                               "MATCH 1 RESULT. Respawns-0",
                                               "MATCH 1 RESULT. Highest Streak-0",
                                               "MATCH 1 RESULT. Grenades-0",
                                               "MATCH 1 RESULT. KD-0",
                                               "MATCH 1 RESULT. SH-0",
                                               "MATCH RESULT. Stopped by exiting to menu."};
    EXPECT_EQ(events, expected);
    // The events carry match number 1, while the record stored by now already holds 2.
    EXPECT_NE(StoredRecord().find("\"MatchId\":2"), std::string::npos) << StoredRecord();
}

// The panel answers Escape in every state: leaving while the map still loads, or from a result
// screen, must not report a match that has not begun or has been reported already.
struct LeaveCase {
    // Also serves as the test's name suffix, so it may hold only letters, digits and underscores.
    const char* when;
    // True waits for the result screen before leaving; false leaves after ten steps, with the map
    // still loading.
    bool playToTheResult;
    // The events expected after leaving, without the result screen's own end event.
    std::vector<std::string> events;
    int matchId;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// LeaveCase. Failures then show the case's name.
void PrintTo(const LeaveCase& c, std::ostream* out) {
    *out << c.when;
}

class LeaveOutsidePlayTest : public ::testing::TestWithParam<LeaveCase> {};

TEST_P(LeaveOutsidePlayTest, ReportsNoMatchTwiceAndTheMenuStaysReady) {
    const LeaveCase& c = GetParam();
    BootedGame booted;
    ASSERT_TRUE(booted.MenuReady());
    if (c.playToTheResult) {
        Veltrum::GameData& game = BootedGame::Data();
        // The balance is copied and the game data pointed at the copy, so the original object
        // keeps its match time. This has to happen before the map is chosen; the short match then
        // ends within the 8 seconds allowed below.
        auto balance = std::make_shared<Veltrum::GameBalance>(*game.BalanceConfig);
        balance->MatchTime = 1;
        game.BalanceConfig = balance;
    }
    ASSERT_TRUE(booted.Flow().Click(*FlowPlayer::Menu()->MapButton(2)));
    if (c.playToTheResult) {
        ASSERT_TRUE(booted.Flow().StepUntil(&FlowPlayer::InResult, 8.0));
    } else {
        booted.Game().Step(10);
        // Makes sure that ten steps were too few to finish loading, or the case would test
        // something else.
        ASSERT_EQ(FlowPlayer::State(), GameStateID::Menu);
    }
    PausePanel* panel = engine::Engine::Current().FindObjectOfType<PausePanel>();
    ASSERT_NE(panel, nullptr);
    // The handlers are called directly, so the case doesn't depend on the buttons being clickable
    // at this moment.
    panel->OpenPanel();
    panel->OnButtonMainMenuClick();
    panel->OnButtonBackToMenuClick();
    ASSERT_TRUE(booted.Flow().StepUntil(&FlowPlayer::MenuReady, 3.0));
    // Longer than a map's loading bar takes: nothing left over from the dropped load goes on.
    booted.Game().Step(300);
    EXPECT_TRUE(FlowPlayer::MenuReady());
    EXPECT_EQ(engine::Engine::Current().ActiveScene()->BuildIndex(), 1);
    EXPECT_EQ(booted.Logs().Count(engine::LogLevel::Error), 0) << booted.Logs().Dump(engine::LogLevel::Error);
    std::vector<std::string> events = booted.Events();
    // Index 0 is the start event and index 1 the end event, whose text depends on a win, loss or
    // draw. Without it the figures follow the start directly, as the case lists them.
    if (c.playToTheResult) events.erase(events.begin() + 1);  // the result screen's own end event
    EXPECT_EQ(events, c.events);
    EXPECT_EQ(BootedGame::Player().MatchId, c.matchId);
}

// The last argument names each instance after its case, such as "WhileTheMapLoads". Neither case
// expects the "Stopped by exiting to menu." event.
INSTANTIATE_TEST_SUITE_P(
    Moments, LeaveOutsidePlayTest,
    ::testing::Values(LeaveCase{"WhileTheMapLoads", false, {}, 1},
                      LeaveCase{"AtTheResult",
                                true,
                                {"MATCH 1 START", "MATCH 1 RESULT. Kills-0", "MATCH 1 RESULT. Respawns-0",
                                 "MATCH 1 RESULT. Highest Streak-0", "MATCH 1 RESULT. Grenades-0",
                                 "MATCH 1 RESULT. KD-0", "MATCH 1 RESULT. SH-0"},
                                2}),
    [](const ::testing::TestParamInfo<LeaveCase>& info) { return std::string(info.param.when); });

}  // namespace
