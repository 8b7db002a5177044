/*
 * Checks how records registered field by field are written as JSON text and read back, and what
 * damaged text does to the result. The fixture describes three plain structs to the shared
 * registry, and the expected texts follow the names and order given there. Reading has two kinds
 * of failure: text that is no usable record throws ContentError, while one bad member leaves a
 * warning and the rest is still read. Tests that look at warnings create a TestWorld first and
 * query the log through it.
 */
#include <gtest/gtest.h>

#include <limits>

#include "engine/core/ContentError.h"
#include "engine/core/Registry.h"
#include "engine/platform/RecordSerializer.h"
#include "tests/support/TestWorld.h"

namespace engine {
namespace {

// The element type of a list inside another record. Its defaults matter too: an item read from
// {"Id": 3} ends with IsUnlocked false.
struct ItemState {
    int Id = 0;
    bool IsUnlocked = false;
};

// The defaults are part of what the tests expect. Those of the single-value fields differ from
// zero, false and empty, so a default that was kept can be told from a member that was merely
// cleared.
struct SavedGame {
    std::vector<int> ResourcesCounts;
    std::vector<ItemState> Items;
    int MatchId = 1;
    float Volume = 1.0f;
    bool Vibration = true;
    float Sensitivity = 0.05f;
    std::string Name = "player";
};

// Holds a lone float, so the text around the number is constant and only the number's own form is
// compared.
struct Number {
    float Value = 0.0f;
};

class RecordSerializerTest : public ::testing::Test {
protected:
    // Runs before each test on the one shared registry, so the same names are registered
    // repeatedly within a run. The order of the Field calls is the order of members in the written
    // text; swapping two of them breaks the expected strings below.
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
    // Covers two treatments of text: the two UTF-8 bytes of the accented letter pass through
    // unchanged, while the quotes come out with a backslash.
    game.Name = "N\xC3\xA9o \"1\"";
    const std::string text = RecordSerializer::Write(game);
    // Sensitivity was not set above, yet it appears as 0.05: members that still hold their default
    // are written too.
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
    // Writing the copy again also compares what was not checked singly, such as Volume,
    // Sensitivity and the second item.
    EXPECT_EQ(RecordSerializer::Write(back), text);
}

TEST_F(RecordSerializerTest, FloatsUseTheShortestTextThatReadsBackTheSame) {
    struct Case {
        float value;
        const char* text;
    };
    // The digits must be chosen at float precision: 0.05f widened to a double is about
    // 0.0500000007, but "0.05" is enough to get the same float back. Whole values keep ".0", and
    // the last case is the largest finite float.
    for (const Case& c : {Case{0.05f, "0.05"}, Case{1.0f, "1.0"}, Case{0.1f, "0.1"}, Case{-2.5f, "-2.5"},
                          Case{123.456f, "123.456"}, Case{1e-7f, "1e-07"}, Case{16777216.0f, "16777216.0"},
                          Case{3.4028235e38f, "3.4028235e+38"}}) {
        const std::string text = RecordSerializer::Write(Number{c.value});
        EXPECT_EQ(text, std::string("{\"Value\":") + c.text + "}");
        // Exact equality is intended, since a tolerance would hide a digit lost in the text.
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

TEST_F(RecordSerializerTest, TextThatIsNoRecordAtAllThrows) {
    const std::string deep = std::string(300, '[') + std::string(300, ']');
    // Some of these are well-formed JSON but still fail: a list or a string at the top is not a
    // record, and 300 nested lists fail the whole read, not just Items. 1e400 exceeds even a
    // double, whereas 1e300 in the next test fits one and is only clamped.
    for (const std::string& text :
         {std::string(), std::string("not json"), std::string("[1, 2]"), std::string("\"text\""),
          std::string(R"({"MatchId": 1e400})"), R"({"Items": )" + deep + "}"}) {
        EXPECT_THROW(RecordSerializer::Read<SavedGame>(text), ContentError) << text;
    }
}

TEST_F(RecordSerializerTest, ABadMemberCostsOnlyItselfWithAWarningNamingIt) {
    struct Case {
        const char* text;
        // The record read, as written back.
        const char* read;
        // Part of the expected message: the path to the member, then what was wrong with it.
        const char* warning;
    };
    // The end shared by all expected texts. Each input sets Vibration to false after its bad
    // member, so finding false here proves that reading went on past the damage.
    const std::string rest = R"("Vibration":false,"Sensitivity":0.05,"Name":"player"})";
    // Numbers out of range go to the nearest limit, while values of the wrong kind leave the
    // default. 4294967297 is 2^32 + 1, which cut to 32 bits would become 1, the default of
    // MatchId, so the limit in the result rules out wrapping. A bad list element keeps its slot:
    // [5, "x", 7] gives [5,0,7], and 7 stays at index 2.
    const Case cases[] = {
        {R"({"MatchId": 1e300, "Vibration": false})",
         R"({"ResourcesCounts":[],"Items":[],"MatchId":2147483647,"Volume":1.0,)",
         "stored record: MatchId: 1e+300 is out of the range -2147483648..2147483647; 2147483647 is used"},
        {R"({"MatchId": 4294967297, "Vibration": false})",
         R"({"ResourcesCounts":[],"Items":[],"MatchId":2147483647,"Volume":1.0,)",
         "MatchId: 4294967297 is out of the range"},
        {R"({"MatchId": -1e20, "Vibration": false})",
         R"({"ResourcesCounts":[],"Items":[],"MatchId":-2147483648,"Volume":1.0,)",
         "MatchId: -1e+20 is out of the range"},
        {R"({"Volume": 1e39, "Vibration": false})",
         R"({"ResourcesCounts":[],"Items":[],"MatchId":1,"Volume":3.4028235e+38,)",
         "Volume: 1e+39 is out of the range of a float"},
        {R"({"Volume": "loud", "MatchId": 3, "Vibration": false})",
         R"({"ResourcesCounts":[],"Items":[],"MatchId":3,"Volume":1.0,)",
         "Volume: expected a number, got text; the default is kept"},
        {R"({"MatchId": 1.5, "Vibration": false})",
         R"({"ResourcesCounts":[],"Items":[],"MatchId":1,"Volume":1.0,)",
         "MatchId: expected a whole number, got 1.5; the default is kept"},
        {R"({"MatchId": null, "Vibration": false})",
         R"({"ResourcesCounts":[],"Items":[],"MatchId":1,"Volume":1.0,)",
         "MatchId: expected a whole number, got null"},
        {R"({"ResourcesCounts": [5, "x", 7], "Vibration": false})",
         R"({"ResourcesCounts":[5,0,7],"Items":[],"MatchId":1,"Volume":1.0,)",
         "ResourcesCounts: [1]: expected a whole number"},
        {R"({"ResourcesCounts": 3, "Vibration": false})",
         R"({"ResourcesCounts":[],"Items":[],"MatchId":1,"Volume":1.0,)", "ResourcesCounts: expected a list"},
        {R"({"Items": [{"Id": true, "IsUnlocked": true}], "Vibration": false})",
         R"({"ResourcesCounts":[],"Items":[{"Id":0,"IsUnlocked":true}],"MatchId":1,"Volume":1.0,)",
         "Items: [0]: Id: expected a whole number"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // Created anew for each case, so that the count of one warning covers this case alone.
        TestWorld world;
        EXPECT_EQ(RecordSerializer::Write(RecordSerializer::Read<SavedGame>(c.text)), c.read + rest);
        EXPECT_EQ(world.Logs().Count(LogLevel::Warning), 1) << world.Logs().Dump(LogLevel::Warning);
        EXPECT_TRUE(world.Logs().Contains(LogLevel::Warning, c.warning))
            << world.Logs().Dump(LogLevel::Warning);
        EXPECT_EQ(world.Logs().Count(LogLevel::Error), 0);
    }
}

TEST_F(RecordSerializerTest, ANonFiniteFloatIsWrittenAsTheMembersDefault) {
    TestWorld world;
    SavedGame game;
    game.MatchId = 7;
    game.Volume = std::numeric_limits<float>::quiet_NaN();
    game.Sensitivity = std::numeric_limits<float>::infinity();
    EXPECT_EQ(
        RecordSerializer::Write(game, "the stored record \"saveKey\""),
        R"({"ResourcesCounts":[],"Items":[],"MatchId":7,"Volume":1.0,"Vibration":true,"Sensitivity":0.05,"Name":"player"})");
    EXPECT_EQ(world.Logs().Count(LogLevel::Warning), 2);
    EXPECT_TRUE(world.Logs().Contains(
        LogLevel::Warning, "the stored record \"saveKey\": Volume: not a finite number; 1.0 is written"));
    EXPECT_TRUE(
        world.Logs().Contains(LogLevel::Warning, "Sensitivity: not a finite number; 0.05 is written"));
}

}  // namespace
}  // namespace engine
