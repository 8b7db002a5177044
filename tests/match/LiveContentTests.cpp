/*
 * Edits content files while a match runs on them and checks what reaches the game through
 * GameContentReload. The test works on a private copy of the content and makes its edits in
 * sequence: a balance value, a map broken and then mended, and the same map saved once more during
 * its loading screen. Each part starts from the state the previous one left, so their order
 * matters.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>

#include "app/GameContentReload.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Json.h"
#include "engine/core/Math.h"
#include "engine/core/Transform.h"
#include "engine/graphics/Camera.h"
#include "engine/scene/SceneManager.h"
#include "framework/Bootstrap.h"
#include "framework/GameBalance.h"
#include "match/MenuUIScreen.h"
#include "tests/match/BootedGame.h"

namespace {

using engine::BootedGame;
using Veltrum::GameStateID;

std::string Text(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Changes the first occurrence only. If `from` is absent the test is marked as failed and the file
// stays as it was, but the assertion leaves just this function and the caller carries on.
void Replace(const std::filesystem::path& file, const std::string& from, const std::string& to) {
    std::string text = Text(file);
    const size_t at = text.find(from);
    ASSERT_NE(at, std::string::npos) << from;
    // The temporary stream closes at the end of the statement, so the full text is on disk before
    // another frame is stepped.
    std::ofstream(file) << text.replace(at, from.size(), to);
}

// Reads the root above the main camera, the same transform that the test moves to walk the player.
engine::Vector3 Eye() {
    return engine::Camera::Main()->GetTransform()->Root()->Position();
}

bool InMatch() {
    return FlowPlayer::State() == GameStateID::Game;
}

// What a designer meets editing files while a match runs with --watch.
TEST(LiveContent, MidMatchBalanceGoesToTheLiveRecordABrokenMapChangesNothingAndAnEditedMapIsPlayedAgain) {
    const auto content =
        std::filesystem::temp_directory_path() / ("live-content-" + std::to_string(::getpid()));
    std::filesystem::remove_all(content);
    std::filesystem::copy("content", content, std::filesystem::copy_options::recursive);
    std::optional<GameContentReload> reload;
    {
        // Attached before build index 0 loads, so the reloader is there from the first scene on.
        BootedGame booted(7, content, [&reload](HeadlessGame& game) {
            reload.emplace(*game.GetEngine().GetModule<engine::SceneManager>());
        });
        ASSERT_TRUE(booted.MenuReady());
        ASSERT_TRUE(booted.Flow().Click(*FlowPlayer::Menu()->MapButton(MenuUIScreen::FIRST_MAP)));
        ASSERT_TRUE(booted.Flow().StepUntil(InMatch, 10.0));
        const int matchId = BootedGame::Player().MatchId;
        const size_t bots = BootedGame::Data().CommandosBots.size() + BootedGame::Data().EnemiesBots.size();
        // The condition never holds, which turns StepUntil into a plain run of one second, time
        // enough for an edit to be noticed.
        const auto settle = [&] { booted.Flow().StepUntil([] { return false; }, 1.0); };

        // The address is kept to show that the record is updated in place: the same object must go
        // from 8 to 11.5, so whoever holds a pointer to it sees the new speed.
        const Veltrum::GameBalance* balance = BootedGame::Data().BalanceConfig.get();
        Replace(content / "resources/GameBalance.json", "\"PlayerRunSpeed\": 8.0",
                "\"PlayerRunSpeed\": 11.5");
        settle();
        EXPECT_EQ(BootedGame::Data().BalanceConfig.get(), balance);
        EXPECT_FLOAT_EQ(balance->PlayerRunSpeed, 11.5f);

        const std::filesystem::path map = content / "scenes/map1.json";
        const std::string original = Text(map);
        const engine::Transform* player = BootedGame::Data().Player.Get();
        // Emptied so that the count below covers the broken map alone.
        booted.Logs().Clear();
        // Dropping the comma after the name makes the file invalid JSON.
        Replace(map, "\"name\": \"WallNorth\",", "\"name\": \"WallNorth\"");
        settle();
        EXPECT_EQ(BootedGame::Data().Player.Get(), player);
        EXPECT_TRUE(InMatch());
        // Exactly one error after a full second of frames: the broken file is reported once, not
        // on every frame.
        ASSERT_EQ(booted.Logs().Count(engine::LogLevel::Error), 1)
            << booted.Logs().Dump(engine::LogLevel::Error);
        EXPECT_TRUE(
            booted.Logs().Contains(engine::LogLevel::Error, "map1.json: invalid JSON: parse error at line"));

        // Walked off the spawn point, and turned, then the map mended.
        engine::Transform* root = engine::Camera::Main()->GetTransform()->Root();
        root->SetPosition(root->Position() + engine::Vector3(3.0f, 0.0f, 2.0f));
        root->SetRotation(engine::Math::Euler(0.0f, 70.0f, 0.0f) * root->Rotation());
        settle();
        // Measured after the settling second, so the comparison is with where the player came to
        // rest and not with the position set above.
        const engine::Vector3 eye = Eye();
        const float yaw = engine::Math::EulerAngles(engine::Camera::Main()->GetTransform()->Rotation()).y;
        std::ofstream(map) << original;
        // A different player object is the sign that the scene was really loaded again.
        ASSERT_TRUE(booted.Flow().StepUntil([&] { return BootedGame::Data().Player.Get() != player; }, 2.0));
        EXPECT_EQ(FlowPlayer::State(), GameStateID::Menu)
            << "the map is not played again from its loading screen";
        EXPECT_NEAR(engine::Math::Distance(Eye(), eye), 0.0f, 0.25f) << "the player was not put back";
        EXPECT_NEAR(engine::Math::EulerAngles(engine::Camera::Main()->GetTransform()->Rotation()).y, yaw,
                    1.0f);

        // Saved again while the loading screen runs: the screen goes on to a match on the new map.
        Replace(map, "\"name\": \"WallNorth\",", "\"name\": \"WallNorthEdited\",");
        // Only the latest save contains this name, so finding the object proves that the second
        // edit replaced the map still being loaded.
        ASSERT_TRUE(
            booted.Flow().StepUntil([] { return engine::Engine::Current().Find("WallNorthEdited"); }, 2.0));
        ASSERT_TRUE(booted.Flow().StepUntil(InMatch, 10.0));
        // Two reloads must neither add bots to the old ones nor lose any, and a match that was
        // dropped must not use up a match number.
        EXPECT_EQ(BootedGame::Data().CommandosBots.size() + BootedGame::Data().EnemiesBots.size(), bots);
        EXPECT_EQ(BootedGame::Player().MatchId, matchId);
        for (const std::string& event : booted.Events())
            EXPECT_EQ(event.find("RESULT"), std::string::npos) << "the dropped match reported " << event;
        EXPECT_TRUE(booted.Logs().Contains(
            engine::LogLevel::Info, "content changed: scenes/map1.json (scene); reloading scenes/map1.json"));
    }
    std::filesystem::remove_all(content);
}

}  // namespace
