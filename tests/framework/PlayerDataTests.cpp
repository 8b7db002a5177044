/*
 * Covers loading and saving of player data and the reading of balance records from content files.
 * The player-data tests put text into the key-value storage, launch or load, and compare the
 * resulting fields, the logged warnings and the text written back. The rule they share is that a
 * bad member costs itself and not the record, while unparsable text is set aside and defaults are
 * used. The DataAssets tests write JSON files into a temporary content folder and are stricter: a
 * bad override is refused with an exception.
 */
#include <cstdint>
#include <fstream>
#include <limits>

#include "engine/platform/DataFolder.h"
#include "engine/scene/ContentFolder.h"
#include "framework/DataAssets.h"
#include "framework/GameBalance.h"
#include "framework/PlayerDataInstaller.h"
#include "framework/SaveExtension.h"
#include "tests/framework/FrameworkFixture.h"

namespace Veltrum::testing {
namespace {

// The framework with the storage-backed player-data installer, storing into the test's folder.
class PlayerDataTest : public FrameworkTest {
protected:
    void SetUp() override {
        FrameworkTest::SetUp();
        // The folder is chosen before the storage is reset, so that storage used from here on
        // works in the test's own folder.
        engine::DataFolder::Set(world.DataFolder());
        SaveExtension::Reset();
        // The base fixture's installer would compete with the storage-backed one. Its pointer
        // dangles from here on, so tests in this class use installer instead.
        engine::Object::DestroyImmediate(playerInstaller);
        installer = root->AddComponent<PlayerDataInstaller>();
        AddSystem(AddState(GameStateID::Menu), "menu");
    }
    void TearDown() override { SaveExtension::Reset(); }

    static std::string Stored() { return SaveExtension::Storage().GetText(PlayerDataInstaller::saveKey); }

    PlayerDataInstaller* installer = nullptr;
};

TEST_F(PlayerDataTest, FirstStartThenOneMatchStoresTheCompactRecord) {
    Launch({GameStateID::Menu});
    PlayerData* data = bootstrap->GetPlayerData();
    EXPECT_EQ(data->MatchId, 1);
    // Starting up only reads. A key present here would mean that defaults had been stored without
    // a save.
    EXPECT_FALSE(SaveExtension::Storage().HasKey(PlayerDataInstaller::saveKey))
        << "nothing is written before a save";
    data->MatchId += 1;
    bootstrap->SaveGame();
    // The exact text pins the member order, the absence of spaces and the short form of floats,
    // such as 0.05 for a float that is not exactly 0.05. Renaming or reordering a member changes
    // what is stored and fails here.
    EXPECT_EQ(
        Stored(),
        "{\"ResourcesCounts\":[],\"UnlockableItemsData\":[],\"UpgradableItemsData\":[],\"HighestStreak\":0,"
        "\"MatchId\":2,\"Volume\":1.0,\"Vibration\":true,\"Sensitivity\":0.05,\"RenderScale\":1.0}");
}

TEST_F(PlayerDataTest, AStoredRecordIsLoadedWithMissingMembersAtTheirDefaults) {
    // Holds two known members, one unknown one that must be ignored, and lacks MatchId and
    // Sensitivity, which keep their defaults of 1 and 0.05.
    SaveExtension::Storage().SetText(PlayerDataInstaller::saveKey,
                                     "{\"HighestStreak\":7,\"Volume\":0.25,\"UnknownLater\":3}");
    Launch({GameStateID::Menu});
    const PlayerData* data = bootstrap->GetPlayerData();
    EXPECT_EQ(data->HighestStreak, 7);
    EXPECT_FLOAT_EQ(data->Volume, 0.25f);
    EXPECT_EQ(data->MatchId, 1);
    EXPECT_FLOAT_EQ(data->Sensitivity, 0.05f);
}

TEST_F(PlayerDataTest, AnUnreadableRecordIsKeptAsideAndTheGameStartsWithDefaults) {
    // The closing brace is missing, so the text is not JSON at all. That is what sends it down the
    // set-aside path; a wrongly typed member in valid JSON would cost just that member.
    SaveExtension::Storage().SetText(PlayerDataInstaller::saveKey, "{\"MatchId\":\"three\"");
    Launch({GameStateID::Menu});
    EXPECT_EQ(bootstrap->GetCurrentGamestateID(), GameStateID::Menu);
    EXPECT_EQ(bootstrap->GetPlayerData()->MatchId, 1);
    EXPECT_TRUE(world.Logs().Contains(engine::LogLevel::Error, "cannot be read"));
    // The text is kept unchanged under a second key, so the player's old progress is not lost when
    // the next save overwrites the first key.
    EXPECT_EQ(SaveExtension::Storage().GetText(PlayerDataInstaller::unreadableKey), "{\"MatchId\":\"three\"");
}

// One stored text with the values expected after loading. The field resources is the number of
// elements in ResourcesCounts, and the last two fields are exact log counts.
struct StoredCase {
    const char* stored;
    int32_t matchId;
    int32_t highestStreak;
    float volume;
    size_t resources;
    int warnings;
    int errors;
};

class StoredRecordTest : public PlayerDataTest, public ::testing::WithParamInterface<StoredCase> {};

// One bad member of the stored record costs only itself: the rest of the progress is kept, with a
// warning naming the member; a number outside what the member can mean is brought into range;
// only text that is no record at all is set aside.
TEST_P(StoredRecordTest, GoodMembersSurviveABadOne) {
    const StoredCase& c = GetParam();
    SaveExtension::Storage().SetText(PlayerDataInstaller::saveKey, c.stored);
    Launch({GameStateID::Menu});
    const PlayerData& data = *bootstrap->GetPlayerData();
    EXPECT_EQ(data.MatchId, c.matchId);
    EXPECT_EQ(data.HighestStreak, c.highestStreak);
    EXPECT_FLOAT_EQ(data.Volume, c.volume);
    EXPECT_EQ(data.ResourcesCounts.size(), c.resources);
    // Exact counts catch both a silent correction and a needless complaint; the dump shows the
    // messages when they differ.
    EXPECT_EQ(world.Logs().Count(engine::LogLevel::Warning), c.warnings)
        << world.Logs().Dump(engine::LogLevel::Warning);
    EXPECT_EQ(world.Logs().Count(engine::LogLevel::Error), c.errors)
        << world.Logs().Dump(engine::LogLevel::Error);
}

// 4294967297 is 2^32 + 1 and would wrap to 1 in 32 bits, so INT32_MAX proves that it is clamped.
// Volume ends between 0 and 1, MatchId is at least 1 and HighestStreak at least 0: -5, -4 and 7
// become 1, 0 and 1.0. In [1,"x",2] the bad element keeps its place, so the size stays 3 and later
// counts do not shift. 1e400 is beyond a double, which makes the whole text unreadable:
// HighestStreak 5 is lost too, with one error and no warnings.
INSTANTIATE_TEST_SUITE_P(
    PlayerData, StoredRecordTest,
    ::testing::Values(
        StoredCase{R"({"MatchId":4294967297,"HighestStreak":1e300,"Volume":1e39,"ResourcesCounts":[3,4]})",
                   INT32_MAX, INT32_MAX, 1.0f, 2, 4, 0},
        StoredCase{R"({"MatchId":-5,"HighestStreak":-4,"Volume":7})", 1, 0, 1.0f, 0, 3, 0},
        StoredCase{R"({"MatchId":0,"Volume":-0.5})", 1, 0, 0.0f, 0, 2, 0},
        StoredCase{R"({"MatchId":12,"HighestStreak":5,"Volume":null,"ResourcesCounts":[1]})", 12, 5, 1.0f, 1,
                   1, 0},
        StoredCase{R"({"MatchId":12,"HighestStreak":5,"ResourcesCounts":[1,"x",2]})", 12, 5, 1.0f, 3, 1, 0},
        StoredCase{R"({"MatchId":1e400,"HighestStreak":5})", 1, 0, 1.0f, 0, 0, 1}));

// A render scale that would draw nothing or more than the screen is brought to one that draws.
TEST_F(PlayerDataTest, AStoredRenderScaleOutsideWhatDrawsIsBroughtIntoRange) {
    // A null warning means that the value is accepted silently. Zero and negative scales go to 1
    // rather than to the lowest scale, whereas a positive one that is too small, such as 0.1, is
    // raised to 0.5.
    const struct {
        const char* stored;
        float used;
        const char* warning;
    } cases[] = {{R"({"MatchId":2})", 1.0f, nullptr},
                 {R"({"RenderScale":0.75})", 0.75f, nullptr},
                 {R"({"RenderScale":0})", 1.0f, "RenderScale: 0 is no share of the screen; 1 is used"},
                 {R"({"RenderScale":-2})", 1.0f, "RenderScale: -2 is no share of the screen; 1 is used"},
                 {R"({"RenderScale":1.5})", 1.0f, "RenderScale: 1.5 is above 1; 1 is used"},
                 {R"({"RenderScale":0.1})", 0.5f, "RenderScale: 0.1 is below the lowest scale; 0.5 is used"},
                 {R"({"RenderScale":"half"})", 1.0f, "RenderScale"}};
    for (const auto& c : cases) {
        // The world is shared by all rounds, so the log is emptied to make the count below belong
        // to this case alone.
        world.Logs().Clear();
        SaveExtension::Storage().SetText(PlayerDataInstaller::saveKey, c.stored);
        // Calling Load directly allows many records in one test without launching the game again.
        EXPECT_FLOAT_EQ(installer->Load().RenderScale, c.used) << c.stored;
        EXPECT_EQ(world.Logs().Count(engine::LogLevel::Warning), c.warning ? 1 : 0) << c.stored;
        if (c.warning) {
            EXPECT_TRUE(world.Logs().Contains(engine::LogLevel::Warning, c.warning))
                << world.Logs().Dump(engine::LogLevel::Warning);
        }
    }
}

TEST_F(PlayerDataTest, ANonFiniteSettingIsStoredAsItsDefaultAndTheRestAsItIs) {
    Launch({GameStateID::Menu});
    PlayerData& data = *bootstrap->GetPlayerData();
    data.MatchId = 9;
    // JSON has no way to write NaN or infinity, so storing them as they are would spoil the
    // record. Each is replaced by its own default, 1.0 and 0.05, while MatchId 9 is stored
    // unchanged.
    data.Volume = std::numeric_limits<float>::quiet_NaN();
    data.Sensitivity = std::numeric_limits<float>::infinity();
    bootstrap->SaveGame();
    EXPECT_EQ(
        Stored(),
        "{\"ResourcesCounts\":[],\"UnlockableItemsData\":[],\"UpgradableItemsData\":[],\"HighestStreak\":0,"
        "\"MatchId\":9,\"Volume\":1.0,\"Vibration\":true,\"Sensitivity\":0.05,\"RenderScale\":1.0}");
    EXPECT_TRUE(world.Logs().Contains(engine::LogLevel::Warning,
                                      "the stored record \"saveKey\": Volume: not a finite"));
    EXPECT_EQ(world.Logs().Count(engine::LogLevel::Error), 0);
}

TEST_F(PlayerDataTest, GoingToTheBackgroundOrQuittingSaves) {
    Launch({GameStateID::Menu});
    bootstrap->GetPlayerData()->Volume = 0.5f;
    world.GetEngine().SetApplicationPaused(true);
    EXPECT_NE(Stored().find("\"Volume\":0.5"), std::string::npos);
    // A different member is changed for the second half, so the check after quitting cannot pass
    // on the text saved by the pause.
    bootstrap->GetPlayerData()->Sensitivity = 0.2f;
    world.GetEngine().SendApplicationQuit();
    EXPECT_NE(Stored().find("\"Sensitivity\":0.2"), std::string::npos);
}

TEST(DataAssets, ABalanceRecordIsReadFromItsResourceAndRejectsUnknownKinds) {
    engine::TestWorld world;
    RegisterTestTypes();
    const auto folder = world.DataFolder() / "content";
    std::filesystem::create_directories(folder / "resources");
    // The temporary stream is closed at the end of the statement, which puts the text on disk
    // before Load reads it.
    std::ofstream(folder / "resources" / "Balance.json")
        << R"({"type": "GameBalance", "MatchTime": 180, "CommandosMachineGunSprint": [0.01, 0.03]})";
    std::ofstream(folder / "resources" / "Odd.json") << R"({"type": "Nonsense"})";
    // The content folder is static state; the old path is remembered so that it can be put back at
    // the end.
    const auto previous = engine::ContentFolder::Path();
    engine::ContentFolder::Set(folder);
    const auto balance = std::dynamic_pointer_cast<const GameBalance>(DataAssets::Load("Balance"));
    ASSERT_NE(balance, nullptr);
    EXPECT_EQ(balance->MatchTime, 180);
    EXPECT_FLOAT_EQ(balance->CommandosMachineGunSprint.y, 0.03f);
    // The id is the resource name behind the prefix "data:", without the folder or the file
    // extension.
    EXPECT_EQ(balance->Id(), "data:Balance");
    EXPECT_THROW(DataAssets::Load("Odd"), engine::ContentError);
    engine::ContentFolder::Set(previous);
}

TEST(DataAssets, OverridesReplaceTheFilesMembersAndABadOneIsRefusedNamingIt) {
    engine::TestWorld world;
    RegisterTestTypes();
    const auto folder = world.DataFolder() / "content";
    std::filesystem::create_directories(folder / "resources");
    std::ofstream(folder / "resources" / "Balance.json")
        << R"({"type": "GameBalance", "MatchTime": 180, "PlayerRunSpeed": 8.0})";
    const auto previous = engine::ContentFolder::Path();
    engine::ContentFolder::Set(folder);
    // MatchTime replaces the 180 of the file and the sprint pair is added to it. PlayerRunSpeed is
    // left to the file, to show that members without an override survive.
    DataAssets::SetOverrides("GameBalance",
                             {{"MatchTime", 60}, {"EnemyMachineGunSprintForPlayer", {1.5, 3}}});
    const struct {
        engine::Json members;
        std::string message;
    } bad[] = {{{{"NoSuchMember", 1}}, "NoSuchMember"},
               {{{"MatchTime", 1.5}}, "MatchTime: expected a whole number"},
               {{{"PlayerRunSpeed", "fast"}}, "PlayerRunSpeed: expected a number"},
               {{{"EnemyMachineGunSprintForPlayer", 2}}, "EnemyMachineGunSprintForPlayer"},
               {{{"MatchTime", 1e12}}, "MatchTime"}};
    for (const auto& c : bad) {
        try {
            DataAssets::SetOverrides("GameBalance", c.members);
            // Reached only if SetOverrides did not throw, which means that the bad value was
            // accepted.
            ADD_FAILURE() << c.members.dump() << " was taken";
        } catch (const engine::ContentError& error) {
            EXPECT_NE(std::string(error.what()).find(c.message), std::string::npos) << error.what();
        }
    }
    // Loaded after the refusals on purpose: MatchTime must still be 60, so a refused set does not
    // disturb the overrides accepted earlier.
    const auto balance = std::dynamic_pointer_cast<const GameBalance>(DataAssets::Load("Balance"));
    // Both static settings are undone before the assertion, because a failing ASSERT leaves the
    // test at once and would skip them.
    DataAssets::ClearOverrides();
    engine::ContentFolder::Set(previous);
    ASSERT_NE(balance, nullptr);
    EXPECT_EQ(balance->MatchTime, 60);
    EXPECT_FLOAT_EQ(balance->PlayerRunSpeed, 8.0f);
    EXPECT_FLOAT_EQ(balance->EnemyMachineGunSprintForPlayer.y, 3.0f);
}

}  // namespace
}  // namespace Veltrum::testing
