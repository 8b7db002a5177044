#include <gtest/gtest.h>

#include "engine/core/ContentError.h"
#include "engine/core/Registry.h"
#include "engine/platform/RecordSerializer.h"

namespace engine {
namespace {

struct ItemState {
    int Id = 0;
    bool IsUnlocked = false;
};

struct SavedGame {
    std::vector<int> ResourcesCounts;
    std::vector<ItemState> Items;
    int MatchId = 1;
    float Volume = 1.0f;
    bool Vibration = true;
    float Sensitivity = 0.05f;
    std::string Name = "player";
};

struct Number {
    float Value = 0.0f;
};

class RecordSerializerTest : public ::testing::Test {
protected:
    void SetUp() override {
        Registry& registry = Registry::Instance();
        registry.Record<ItemState>("ItemState")
            .Field("Id", &ItemState::Id)
            .Field("IsUnlocked", &ItemState::IsUnlocked);
        registry.Record<SavedGame>("SavedGame")
            .Field("ResourcesCounts", &SavedGame::ResourcesCounts)
            .Field("Items", &SavedGame::Items)
            .Field("MatchId", &SavedGame::MatchId)
            .Field("Volume", &SavedGame::Volume)
            .Field("Vibration", &SavedGame::Vibration)
            .Field("Sensitivity", &SavedGame::Sensitivity)
            .Field("Name", &SavedGame::Name);
        registry.Record<Number>("Number").Field("Value", &Number::Value);
    }
};

TEST_F(RecordSerializerTest, WritesCompactJsonInFieldOrderAndReadsItBack) {
    SavedGame game;
    game.ResourcesCounts = {3, 0};
    game.Items = {{7, true}, {8, false}};
    game.MatchId = 2;
    game.Volume = 0.5f;
    game.Vibration = false;
    game.Name = "N\xC3\xA9o \"1\"";
    const std::string text = RecordSerializer::Write(game);
    EXPECT_EQ(text,
              "{\"ResourcesCounts\":[3,0],\"Items\":[{\"Id\":7,\"IsUnlocked\":true},{\"Id\":8,\"IsUnlocked\":"
              "false}],"
              "\"MatchId\":2,\"Volume\":0.5,\"Vibration\":false,\"Sensitivity\":0.05,\"Name\":\"N\xC3\xA9o "
              "\\\"1\\\"\"}");
    const SavedGame back = RecordSerializer::Read<SavedGame>(text);
    EXPECT_EQ(back.ResourcesCounts, game.ResourcesCounts);
    ASSERT_EQ(back.Items.size(), 2u);
    EXPECT_EQ(back.Items[0].Id, 7);
    EXPECT_TRUE(back.Items[0].IsUnlocked);
    EXPECT_EQ(back.MatchId, 2);
    EXPECT_FALSE(back.Vibration);
    EXPECT_EQ(back.Name, game.Name);
    EXPECT_EQ(RecordSerializer::Write(back), text);
}

TEST_F(RecordSerializerTest, FloatsUseTheShortestTextThatReadsBackTheSame) {
    struct Case {
        float value;
        const char* text;
    };
    for (const Case& c : {Case{0.05f, "0.05"}, Case{1.0f, "1.0"}, Case{0.1f, "0.1"}, Case{-2.5f, "-2.5"},
                          Case{123.456f, "123.456"}, Case{1e-7f, "1e-07"}, Case{16777216.0f, "16777216.0"},
                          Case{3.4028235e38f, "3.4028235e+38"}}) {
        const std::string text = RecordSerializer::Write(Number{c.value});
        EXPECT_EQ(text, std::string("{\"Value\":") + c.text + "}");
        EXPECT_EQ(RecordSerializer::Read<Number>(text).Value, c.value) << text;
    }
}

TEST_F(RecordSerializerTest, MissingMembersKeepDefaultsAndUnknownOnesAreSkipped) {
    const SavedGame game =
        RecordSerializer::Read<SavedGame>(R"({"MatchId": 5, "Coins": 10, "Items": [{"Id": 3}]})");
    EXPECT_EQ(game.MatchId, 5);
    EXPECT_FLOAT_EQ(game.Volume, 1.0f);
    EXPECT_FLOAT_EQ(game.Sensitivity, 0.05f);
    EXPECT_TRUE(game.Vibration);
    ASSERT_EQ(game.Items.size(), 1u);
    EXPECT_FALSE(game.Items[0].IsUnlocked);
}

TEST_F(RecordSerializerTest, TextThatIsNotSuchARecordThrows) {
    for (const char* text :
         {"", "not json", "[1, 2]", "\"text\"", R"({"Volume": "loud"})", R"({"MatchId": 1.5})",
          R"({"Items": [{"Id": true}]})", R"({"ResourcesCounts": 3})"}) {
        EXPECT_THROW(RecordSerializer::Read<SavedGame>(text), ContentError) << text;
    }
}

}  // namespace
}  // namespace engine
