#include <fstream>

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
        engine::DataFolder::Set(world.DataFolder());
        SaveExtension::Reset();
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
    EXPECT_FALSE(SaveExtension::Storage().HasKey(PlayerDataInstaller::saveKey))
        << "nothing is written before a save";
    data->MatchId += 1;
    bootstrap->SaveGame();
    EXPECT_EQ(
        Stored(),
        "{\"ResourcesCounts\":[],\"UnlockableItemsData\":[],\"UpgradableItemsData\":[],\"HighestStreak\":0,"
        "\"MatchId\":2,\"Volume\":1.0,\"Vibration\":true,\"Sensitivity\":0.05}");
}

TEST_F(PlayerDataTest, AStoredRecordIsLoadedWithMissingMembersAtTheirDefaults) {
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
    SaveExtension::Storage().SetText(PlayerDataInstaller::saveKey, "{\"MatchId\":\"three\"");
    Launch({GameStateID::Menu});
    EXPECT_EQ(bootstrap->GetCurrentGamestateID(), GameStateID::Menu);
    EXPECT_EQ(bootstrap->GetPlayerData()->MatchId, 1);
    EXPECT_TRUE(world.Logs().Contains(engine::LogLevel::Error, "cannot be read"));
    EXPECT_EQ(SaveExtension::Storage().GetText(PlayerDataInstaller::unreadableKey), "{\"MatchId\":\"three\"");
}

TEST_F(PlayerDataTest, GoingToTheBackgroundOrQuittingSaves) {
    Launch({GameStateID::Menu});
    bootstrap->GetPlayerData()->Volume = 0.5f;
    world.GetEngine().SetApplicationPaused(true);
    EXPECT_NE(Stored().find("\"Volume\":0.5"), std::string::npos);
    bootstrap->GetPlayerData()->Sensitivity = 0.2f;
    world.GetEngine().SendApplicationQuit();
    EXPECT_NE(Stored().find("\"Sensitivity\":0.2"), std::string::npos);
}

TEST(DataAssets, ABalanceRecordIsReadFromItsResourceAndRejectsUnknownKinds) {
    engine::TestWorld world;
    RegisterTestTypes();
    const auto folder = world.DataFolder() / "content";
    std::filesystem::create_directories(folder / "resources");
    std::ofstream(folder / "resources" / "Balance.json")
        << R"({"type": "GameBalance", "MatchTime": 180, "CommandosMachineGunSprint": [0.01, 0.03]})";
    std::ofstream(folder / "resources" / "Odd.json") << R"({"type": "Nonsense"})";
    const auto previous = engine::ContentFolder::Path();
    engine::ContentFolder::Set(folder);
    const auto balance = std::dynamic_pointer_cast<const GameBalance>(DataAssets::Load("Balance"));
    ASSERT_NE(balance, nullptr);
    EXPECT_EQ(balance->MatchTime, 180);
    EXPECT_FLOAT_EQ(balance->CommandosMachineGunSprint.y, 0.03f);
    EXPECT_EQ(balance->Id(), "data:Balance");
    EXPECT_THROW(DataAssets::Load("Odd"), engine::ContentError);
    engine::ContentFolder::Set(previous);
}

}  // namespace
}  // namespace Veltrum::testing
