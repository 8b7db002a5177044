#include <gtest/gtest.h>

#include <string>

#include "engine/core/ContentError.h"
#include "engine/core/JsonText.h"

namespace engine {
namespace {

// An editor jumps to the line and column given, so they must name where the fault begins.
TEST(JsonTextTest, ASyntaxErrorNamesTheLineAndColumnOfTheTokenItStoppedOn) {
    struct Case {
        const char* text;
        const char* position;
    };
    for (const Case& c :
         {Case{"{\n \"a\": 1,\n \"b\" 2\n}", "line 3, column 6: "},
          Case{"{\n \"a\": 1\n \"b\": 2}", "line 3, column 2: "}, Case{"[1,\n  2 345]", "line 2, column 5: "},
          Case{"{\"a\": [}", "line 1, column 8: "}, Case{"{\"\\\"é\": 1 \"x\\\\\"}", "line 1, column 11: "},
          Case{"{\n \"a\": 1\n", "line 3, column 1: "}}) {
        try {
            JsonText::Parse(c.text);
            ADD_FAILURE() << c.text << " parsed";
        } catch (const ContentError& error) {
            EXPECT_EQ(std::string(error.what()).rfind(std::string("parse error at ") + c.position, 0), 0u)
                << c.text << " -> " << error.what();
        }
    }
}

}  // namespace
}  // namespace engine
