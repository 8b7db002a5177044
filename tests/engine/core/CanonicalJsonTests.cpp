/*
 * Pins down the text that CanonicalJson::Write produces: key order, line breaks and the spelling
 * of numbers. The layout and number tests send values through both the writer and JsonText, so
 * they hold only while the two agree. The others cover values that must be refused and
 * FirstDifferentLine, which tells where a text leaves the canonical layout.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/core/CanonicalJson.h"
#include "engine/core/ContentError.h"
#include "engine/core/JsonText.h"
#include "engine/core/ValueTraits.h"

namespace engine {
namespace {

TEST(CanonicalJson, WritesTheOneLayout) {
    const struct {
        const char* input;
        const char* written;
    } cases[] = {
        {R"({"components":[{"speed":2,"type":"Probe","enabled":false,"Alpha":1}],"name":"A","id":3})",
         "{\n  \"id\": 3,\n  \"name\": \"A\",\n  \"components\": [\n    {\n      \"type\": \"Probe\",\n"
         "      \"enabled\": false,\n      \"Alpha\": 1,\n      \"speed\": 2\n    }\n  ]\n}\n"},
        {R"({"children":[],"transform":{"scale":[1,2.50,3],"position":[0.0,-0.0,1e-3]},"tag":"x"})",
         "{\n  \"tag\": \"x\",\n  \"transform\": {\n    \"position\": [0.0, -0.0, 0.001],\n"
         "    \"scale\": [1, 2.5, 3]\n  },\n  \"children\": []\n}\n"},
        {R"({"component":"Rigidbody","ref":1})", "{\n  \"ref\": 1,\n  \"component\": \"Rigidbody\"\n}\n"},
        {R"({"objects":[],"name":"S","navigation":{}})",
         "{\n  \"name\": \"S\",\n  \"navigation\": {},\n  \"objects\": []\n}\n"},
        {R"(["a",[true,false],[1,{"b":null}]])",
         "[\n  \"a\",\n  [true, false],\n  [\n    1,\n    {\n      \"b\": null\n    }\n  ]\n]\n"},
        {R"({"t":"\u00e9\n\"q\""})", "{\n  \"t\": \"\xc3\xa9\\n\\\"q\\\"\"\n}\n"},
    };
    for (const auto& c : cases) {
        const std::string written = CanonicalJson::Write(JsonText::Parse(c.input));
        EXPECT_EQ(written, c.written) << c.input;
        // Writing canonical text again must change nothing.
        EXPECT_EQ(CanonicalJson::Write(JsonText::Parse(written)), written) << "not stable: " << c.input;
    }
}

TEST(CanonicalJson, NumbersReadBackExactly) {
    const float floats[] = {0.1f, 1.0f / 3.0f, 1e-7f, 3.4028235e38f, -2.5e-38f, 0.013f, 62.0f, 16777217.0f};
    for (const float value : floats) {
        const Json number = detail::FloatToJson(value);
        const Json back = JsonText::Parse(CanonicalJson::Write(Json::array({number})));
        // The number is read as a double and narrowed, so the text needs only enough digits to
        // land on the same float.
        EXPECT_EQ(static_cast<float>(back[0].get<double>()), value) << number.dump();
    }
    // 5e-324 and 1.7976931348623157e308 are the smallest and largest positive doubles.
    const double doubles[] = {0.1, 1.0 / 3.0, 5e-324, 1.7976931348623157e308, 123456789.123456789};
    for (const double value : doubles) {
        const Json back = JsonText::Parse(CanonicalJson::Write(Json::array({value})));
        EXPECT_EQ(back[0].get<double>(), value);
    }
    // 9007199254740993 is 2^53 + 1, which no double can hold; a detour through double would return
    // a neighbouring value.
    const Json whole = JsonText::Parse(CanonicalJson::Write(Json::array({9007199254740993ULL, -42})));
    EXPECT_EQ(whole[0].get<unsigned long long>(), 9007199254740993ULL);
    EXPECT_EQ(whole[1].get<long long>(), -42);
}

TEST(CanonicalJson, RefusesWhatJsonCannotHold) {
    Json bad = {{"a", {{"b", Json::array({1.0, std::numeric_limits<double>::infinity()})}}}};
    try {
        CanonicalJson::Write(bad);
        ADD_FAILURE() << "an infinite number was written";
    } catch (const ContentError& error) {
        // The path names the array's key without an index, although the bad number is its second
        // element.
        EXPECT_STREQ(error.what(), "/a/b: not a finite number");
    }
    // The byte 0xff never occurs in valid UTF-8.
    EXPECT_THROW(CanonicalJson::Write(Json{{"t", std::string("\xff")}}), ContentError);
}

TEST(CanonicalJson, NamesTheFirstLineThatDiffers) {
    const std::string canonical = "{\n  \"name\": \"A\",\n  \"tag\": \"B\"\n}\n";
    EXPECT_EQ(CanonicalJson::FirstDifferentLine(canonical), 0);
    EXPECT_EQ(CanonicalJson::FirstDifferentLine("{\n  \"tag\": \"B\",\n  \"name\": \"A\"\n}\n"), 2);
    EXPECT_EQ(CanonicalJson::FirstDifferentLine("{\n  \"name\": \"A\",\n  \"tag\": \"B\"\n}"), 4);
    EXPECT_EQ(CanonicalJson::FirstDifferentLine("{\n  \"name\": \"A\",\n    \"tag\": \"B\"\n}\n"), 3);
    EXPECT_THROW(CanonicalJson::FirstDifferentLine("{\"name\": "), ContentError);
}

}  // namespace
}  // namespace engine
