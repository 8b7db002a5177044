/*
 * Presses map buttons in a booted menu and checks what follows, with sound content and with
 * content damaged on purpose. The sound cases look at the loading time, the vibration pulses and
 * the preview picture. For the damaged ones a copy of the content folder is made, one JSON file in
 * it is changed, and the game is booted on the copy; the error must be logged and the game must
 * remain usable. Helpers find objects in the scene JSON by name so that a case can alter them.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "app/FlowRun.h"
#include "engine/core/Asset.h"
#include "engine/core/Json.h"
#include "engine/core/Time.h"
#include "engine/platform/Vibration.h"
#include "engine/ui/Image.h"
#include "framework/Bootstrap.h"
#include "framework/GameBalance.h"
#include "match/MenuUIScreen.h"
#include "services/Vibrations.h"
#include "tests/match/BootedGame.h"

namespace {

using engine::BootedGame;
using Veltrum::GameStateID;

class MenuVibrationTest : public ::testing::TestWithParam<bool> {};

TEST_P(MenuVibrationTest, AMapChoiceLoadsOnlyTheFirstMapAndStartsItsMatchWhenTheBarIsFull) {
    const bool vibration = GetParam();
    // Declared before the game, so it is destroyed after it and outlives whatever the game still
    // sends while shutting down.
    engine::Vibration recorder(false);
    Vibrations::SetService(&recorder);
    BootedGame booted;
    ASSERT_TRUE(booted.MenuReady());
    BootedGame::Player().Vibration = vibration;
    MenuUIScreen& menu = *FlowPlayer::Menu();
    ASSERT_TRUE(booted.Flow().Click(*menu.MapButton(3)));
    // Taken after the click, so the wait measured below covers the loading alone.
    const double chosen = booted.Flow().SecondsStepped();
    // The second choice comes while the first one loads, and is ignored.
    EXPECT_FALSE(booted.Flow().Click(*menu.MapButton(4)));
    EXPECT_EQ(BootedGame::Data().CurrentSceneId, 3);
    EXPECT_TRUE(menu.IsLoading());
    ASSERT_TRUE(booted.Flow().StepUntil([] { return FlowPlayer::State() == GameStateID::Game; }, 5.0));
    const double waited = booted.Flow().SecondsStepped() - chosen;
    // The bounds are widened by 0.05 seconds because time advances in whole frames.
    EXPECT_GE(waited, 2.1 - 0.05);
    EXPECT_LE(waited, 3.7 + 0.05);
    EXPECT_EQ(engine::Engine::Current().ActiveScene()->BuildIndex(), 3);
    const Veltrum::GameBalance& balance = *BootedGame::Data().BalanceConfig;
    const std::vector<int>& lengths = recorder.Lengths();
    if (!vibration) {
        EXPECT_TRUE(lengths.empty());
    } else {
        // One pulse for the click, then two to four while the map loads. Every later pulse must
        // have the loading length, so a click pulse from the ignored second choice would show up
        // if the two lengths differ.
        ASSERT_GE(lengths.size(), 3u);
        ASSERT_LE(lengths.size(), 5u);
        EXPECT_EQ(lengths.front(), balance.UiClickVibro);
        for (size_t i = 1; i < lengths.size(); ++i) EXPECT_EQ(lengths[i], balance.MapLoadingVibro);
    }
    // The recorder is local to this test, so the shared service must let go of it before it
    // disappears.
    Vibrations::SetService(nullptr);
}

INSTANTIATE_TEST_SUITE_P(VibrationOnAndOff, MenuVibrationTest, ::testing::Bool());

TEST(Menu, TheLoadingPanelShowsTheChosenMapsPreview) {
    BootedGame booted;
    ASSERT_TRUE(booted.MenuReady());
    MenuUIScreen& menu = *FlowPlayer::Menu();
    ASSERT_TRUE(booted.Flow().Click(*menu.MapButton(4)));
    const engine::Image* preview = nullptr;
    for (engine::Image* image : engine::Engine::Current().FindObjectsOfType<engine::Image>()) {
        if (image->GetGameObject()->GetName() == "MapPreview") preview = image;
    }
    ASSERT_NE(preview, nullptr);
    ASSERT_NE(preview->Sprite, nullptr);
    // Buttons go by build index, which runs one ahead of the number in the file name: index 4 is
    // map3.json, as index 2 is map1.json.
    EXPECT_EQ(preview->Sprite->Id(), "preview:scenes/map3.json");
}

// A copy of the repository's content with one change.
std::filesystem::path ContentCopy(const std::string& file, const std::function<void(engine::Json&)>& change) {
    static int copies = 0;
    const auto folder = std::filesystem::temp_directory_path() /
                        ("menu-content-" + std::to_string(::getpid()) + "-" + std::to_string(copies++));
    std::filesystem::remove_all(folder);
    std::filesystem::copy("content", folder, std::filesystem::copy_options::recursive);
    std::ifstream in(folder / file);
    engine::Json json = engine::Json::parse(in);
    // Closed before the same file is opened for writing below.
    in.close();
    change(json);
    std::ofstream(folder / file) << json.dump(1);
    return folder;
}

// One way to damage the content: `change` edits the parsed `file`, `map` is the build index to
// choose, and `logged` is a part of the error expected.
struct BrokenMap {
    const char* what;
    std::string file;
    std::function<void(engine::Json&)> change;
    int map;
    const char* logged;
};

// GoogleTest finds this overload by its name and argument type and prints the short description in
// place of the struct's raw bytes.
void PrintTo(const BrokenMap& broken, std::ostream* out) {
    *out << broken.what;
}

class BrokenMapTest : public ::testing::TestWithParam<BrokenMap> {};

TEST_P(BrokenMapTest, ChoosingItLogsWhatIsWrongAndTheMenuComesBack) {
    const BrokenMap& broken = GetParam();
    const std::filesystem::path content = ContentCopy(broken.file, broken.change);
    {
        BootedGame booted(7, content);
        ASSERT_TRUE(booted.MenuReady());
        ASSERT_TRUE(booted.Flow().Click(*FlowPlayer::Menu()->MapButton(broken.map)));
        EXPECT_TRUE(booted.Flow().StepUntil(&FlowPlayer::MenuReady, 6.0));
        EXPECT_TRUE(booted.Logs().Contains(engine::LogLevel::Error, broken.logged))
            << booted.Logs().Dump(engine::LogLevel::Error);
        // Back on build index 1, the menu's scene, with time running at normal speed.
        EXPECT_EQ(engine::Engine::Current().ActiveScene()->BuildIndex(), 1);
        EXPECT_EQ(engine::Time::TimeScale(), 1.0f);
    }
    // The same damage once more through RunMatchFlow, after the first game has been destroyed at
    // the end of its block. The run must return a problem, and the logged error must also appear
    // in its output.
    FlowRunOptions run;
    run.Flow.Map = broken.map;
    run.ContentDir = content;
    // Inside the copied content, so the single remove_all at the end clears both.
    run.DataDir = content / "data";
    std::ostringstream out;
    const std::optional<std::string> problem = RunMatchFlow(run, out);
    ASSERT_TRUE(problem.has_value());
    EXPECT_NE(problem->find("did not begin"), std::string::npos) << *problem;
    EXPECT_NE(out.str().find(broken.logged), std::string::npos) << out.str();
    std::filesystem::remove_all(content);
}

// Returns a reference into the scene, so edits by the caller change the document itself. A missing
// name throws, which keeps a renamed object from passing as damaged content.
engine::Json& ObjectNamed(engine::Json& scene, const std::string& name) {
    for (engine::Json& object : scene["objects"]) {
        if (object.value("name", "") == name) return object;
    }
    throw std::logic_error("no object " + name);
}

// Removes the first top-level object of that name and returns at once, because erasing invalidates
// the iterator. If there is none, the scene stays unchanged.
void DropObject(engine::Json& scene, const std::string& name) {
    auto& objects = scene["objects"];
    for (auto it = objects.begin(); it != objects.end(); ++it) {
        if ((*it).value("name", "") == name) {
            objects.erase(it);
            return;
        }
    }
}

// Searches direct children only; deeper objects are reached by nesting calls, one per level.
engine::Json& ChildNamed(engine::Json& object, const std::string& name) {
    for (engine::Json& child : object["children"]) {
        if (child.value("name", "") == name) return child;
    }
    throw std::logic_error("no child " + name);
}

TEST(Menu, WithoutABalanceRecordTheGameSaysSoAndAMatchStillEnds) {
    const std::filesystem::path content = ContentCopy("scenes/boot.json", [](engine::Json& boot) {
        engine::Json& loader =
            ChildNamed(ChildNamed(ObjectNamed(boot, "Framework"), "Menu"), "SceneLoaderSystem");
        // Takes away the loader's reference to the balance record while the loader itself stays in
        // place.
        loader["components"][0].erase("_config");
    });
    {
        BootedGame booted(7, content);
        ASSERT_TRUE(booted.MenuReady());
        EXPECT_TRUE(booted.Logs().Contains(engine::LogLevel::Error, "has no GameBalance record"))
            << booted.Logs().Dump(engine::LogLevel::Error);
        // A record must exist all the same, since the match below needs one to run and end.
        ASSERT_NE(BootedGame::Data().BalanceConfig, nullptr);
        ASSERT_TRUE(booted.Flow().Click(*FlowPlayer::Menu()->MapButton(2)));
        EXPECT_TRUE(booted.Flow().StepUntil(&FlowPlayer::InResult, 12.0));
        // Still the one error from boot: playing a whole match without the configured record adds
        // no other.
        EXPECT_EQ(booted.Logs().Count(engine::LogLevel::Error), 1)
            << booted.Logs().Dump(engine::LogLevel::Error);
    }
    std::filesystem::remove_all(content);
}

// The first two cases damage a map's scene and choose that map. The third cuts the build list
// after its first four entries, leaving indexes 0 to 3, so map 4 is the first with no scene behind
// it.
INSTANTIATE_TEST_SUITE_P(
    Maps, BrokenMapTest,
    ::testing::Values(
        BrokenMap{"no match manager", "scenes/map2.json", [](engine::Json& s) { DropObject(s, "Match"); }, 3,
                  "the scene has no MatchManager"},
        BrokenMap{"no enemy team", "scenes/map1.json",
                  [](engine::Json& s) { ObjectNamed(s, "Match")["components"][0].erase("_enemiesSpawner"); },
                  2, "no Enemy spawner"},
        BrokenMap{"not in the build list", "project.json",
                  [](engine::Json& p) { p["scenes"].erase(p["scenes"].begin() + 4, p["scenes"].end()); }, 4,
                  "cannot load the scene 4"}),
    [](const ::testing::TestParamInfo<BrokenMap>& info) {
        // GoogleTest accepts only letters, digits and underscores in these names, so "no enemy
        // team" becomes "no_enemy_team".
        std::string name = info.param.what;
        std::replace(name.begin(), name.end(), ' ', '_');
        return name;
    });

}  // namespace
