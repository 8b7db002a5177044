/*
 * Checks Format, which replaces numbered items such as {0}, {0,5} and {0:0.0} with its arguments.
 * The tests for good input are tables of finished results that ExpectAll compares row by row,
 * naming the row that fails. The last test stores its calls instead of their results, since each
 * of them has to throw inside a try block.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <limits>
#include <stdexcept>
#include <string>

#include "engine/core/Format.h"

namespace engine {
namespace {

// The actual text is computed while the table is being built, so an exception from Format ends the
// test before a single row is compared.
struct Case {
    const char* name;
    std::string actual;
    std::string expected;
};

void ExpectAll(std::initializer_list<Case> cases) {
    // EXPECT_EQ records a mismatch and carries on, so one bad row does not hide later ones.
    for (const Case& c : cases) EXPECT_EQ(c.actual, c.expected) << c.name;
}

// The index picks the argument, so items can repeat, change order or leave an argument unused: {1}
// with 1 and 2 gives 2. Doubled braces print one brace, so {{{0}}} with 4 reads as an escaped
// brace, the item and another escaped brace, giving {4}. A null C string prints as empty text.
TEST(Format, PlacesArgumentsByPosition) {
    std::string name = "Raven";
    ExpectAll({
        {"timer", Format("{0:00}:{1:00}", 5, 7), "05:07"},
        {"timer, two digits already", Format("{0:00}:{1:00}", 12, 30), "12:30"},
        {"text after", Format("{0}text", 37), "37text"},
        {"text around", Format("MATCH {0} START", 3), "MATCH 3 START"},
        {"rich text", Format("State changed to <color=orange>{0}</color>", "Playing"),
         "State changed to <color=orange>Playing</color>"},
        {"reordered and repeated", Format("{1} {0} {1}", "a", "b"), "b a b"},
        {"no items", Format("plain"), "plain"},
        {"unused argument", Format("{1}", 1, 2), "2"},
        {"std::string", Format("[{0}]", name), "[Raven]"},
        {"string_view", Format("[{0}]", std::string_view("ab")), "[ab]"},
        {"null C string", Format("[{0}]", static_cast<const char*>(nullptr)), "[]"},
        {"bools", Format("{0}/{1}", true, false), "True/False"},
        {"char", Format("{0}{1}", 'x', 'y'), "xy"},
        {"escaped braces", Format("{{{0}}} {{}}", 4), "{4} {}"},
        {"long and unsigned", Format("{0} {1} {2}", 1234567890123L, 4000000000u, -7),
         "1234567890123 4000000000 -7"},
        {"extreme integers",
         Format("{0} {1}", std::numeric_limits<int64_t>::min(), std::numeric_limits<uint64_t>::max()),
         "-9223372036854775808 18446744073709551615"},
    });
}

// A float gets the fewest digits that identify it as a float; widened to double first, 0.1f would
// show as 0.10000000149011612. The double 0.1 + 0.2 keeps its long tail because 0.3 is a different
// double. Very large and very small values switch to an exponent of at least two digits, while
// 1000000 and 0.0001 stay plain. Negative zero loses its sign.
TEST(Format, FloatsPrintInShortestForm) {
    ExpectAll({
        {"float fraction", Format("{0}", 0.05f), "0.05"},
        {"float whole", Format("{0}", 3.0f), "3"},
        {"float half", Format("{0}", 1.5f), "1.5"},
        {"float not widened to double digits", Format("{0}", 0.1f), "0.1"},
        {"double", Format("{0}", 0.1 + 0.2), "0.30000000000000004"},
        {"negative", Format("{0}", -2.25), "-2.25"},
        {"negative zero", Format("{0}", -0.0f), "0"},
        {"large whole", Format("{0}", 1000000.0f), "1000000"},
        {"small", Format("{0}", 0.0001f), "0.0001"},
        {"huge", Format("{0}", 1.5e20), "1.5E+20"},
        {"tiny", Format("{0}", 2e-7f), "2E-07"},
        {"nan and infinities",
         Format("{0} {1} {2}", std::numeric_limits<float>::quiet_NaN(),
                std::numeric_limits<double>::infinity(), -std::numeric_limits<float>::infinity()),
         "NaN Infinity -Infinity"},
    });
}

// Rounding works on the shortest printed digits, with halves going away from zero. 2.675f is
// stored as about 2.67499995, yet it prints as 2.68 because its shortest form is 2.675. A carry
// may add a digit or a group, as 99.7 becomes 100 and 999999.5 becomes 1,000,000. Padding counts
// digits and not the sign, so -5 with 00 gives -05, and a value that rounds to zero drops its
// minus.
TEST(Format, NumericSpecifiers) {
    ExpectAll({
        {"00 pads", Format("{0:00}", 5), "05"},
        {"00 keeps wider numbers", Format("{0:00}", 123), "123"},
        {"000 pads", Format("{0:000}", 7), "007"},
        {"00 negative", Format("{0:00}", -5), "-05"},
        {"00 rounds a float down", Format("{0:00}", 4.4f), "04"},
        {"00 rounds a float up", Format("{0:00}", 4.6f), "05"},
        {"00 rounds halves away from zero", Format("{0:00} {1:00}", 2.5f, -2.5f), "03 -03"},
        {"00 carries into a new digit", Format("{0:00}", 99.7), "100"},
        {"0 tiny negative loses its sign", Format("{0:0}", -0.2f), "0"},
        {"0.0", Format("{0:0.0}", 3.14159f), "3.1"},
        {"0.00", Format("{0:0.00}", 2.0f), "2.00"},
        {"0.00 rounds as printed", Format("{0:0.00}", 2.675f), "2.68"},
        {"0.00 on an integer", Format("{0:0.00}", 5), "5.00"},
        {"00.0", Format("{0:00.0}", 5.25), "05.3"},
        {"0.0 small", Format("{0:0.0}", 0.04f), "0.0"},
        {"0.0 carry", Format("{0:0.0}", 9.96f), "10.0"},
        {"F1", Format("{0:F1}", 12.345f), "12.3"},
        {"F2", Format("{0:F2}", 0.005), "0.01"},
        {"F0", Format("{0:F0}", 0.5), "1"},
        {"F defaults to two", Format("{0:F}", 1.0f), "1.00"},
        {"f lower case", Format("{0:f1}", 1.25f), "1.3"},
        {"F2 negative", Format("{0:F2}", -1.005f), "-1.01"},
        {"N0", Format("{0:N0}", 1234567), "1,234,567"},
        {"N2", Format("{0:N2}", 1234.567), "1,234.57"},
        {"N2 small", Format("{0:N2}", 12.5f), "12.50"},
        {"N0 negative", Format("{0:N0}", -1234.5f), "-1,235"},
        {"N0 exactly three digits", Format("{0:N0}", 999), "999"},
        {"N0 rounding adds a group", Format("{0:N0}", 999999.5), "1,000,000"},
        {"D2", Format("{0:D2}", 3), "03"},
        {"D2 negative", Format("{0:D2}", -3), "-03"},
        {"D unpadded", Format("{0:D}", 42u), "42"},
        {"D5 wide", Format("{0:D5}", 1234567), "1234567"},
    });
}

// The width is a minimum, positive for right alignment and negative for left, and longer text is
// never cut. The specifier is applied first: 3.14159 becomes 3.1 and is then padded with three
// spaces to six. The accented name takes four bytes but counts as three characters, so it gets two
// spaces.
TEST(Format, AlignmentPadsToWidth) {
    ExpectAll({
        {"right", Format("[{0,5}]", 42), "[   42]"},
        {"left", Format("[{0,-5}]", 42), "[42   ]"},
        {"too narrow", Format("[{0,2}]", "long"), "[long]"},
        {"with specifier", Format("[{0,6:0.0}]", 3.14159f), "[   3.1]"},
        {"left with specifier", Format("[{0,-6:00}|{1,3}]", 7, "x"), "[07    |  x]"},
        {"counts characters, not bytes", Format("[{0,5}]", "Zo\xC3\xAB"), "[  Zo\xC3\xAB]"},
        {"zero width", Format("[{0,0}]", 1), "[1]"},
    });
}

TEST(Format, MistakesThrowNamingTheFormat) {
    // The format is kept beside the call so that the error message can be searched for it.
    struct Failure {
        const char* format;
        std::function<std::string()> call;
    };
    // The rows cover an index beyond the arguments, unmatched braces, an index or width that is
    // not a valid number, unknown specifiers, and specifiers that do not suit the argument, such
    // as D2 on a float or F1 on a bool.
    const Failure failures[] = {
        {"{1}", [] { return Format("{1}", 1); }},
        {"{0}", [] { return Format("{0}"); }},
        {"score {0", [] { return Format("score {0", 1); }},
        {"{", [] { return Format("{", 1); }},
        {"a } b", [] { return Format("a } b", 1); }},
        {"{}", [] { return Format("{}", 1); }},
        {"{x}", [] { return Format("{x}", 1); }},
        {"{-1}", [] { return Format("{-1}", 1); }},
        {"{0,}", [] { return Format("{0,}", 1); }},
        {"{0,x}", [] { return Format("{0,x}", 1); }},
        {"{0:X4}", [] { return Format("{0:X4}", 1); }},
        {"{0:0.}", [] { return Format("{0:0.}", 1.0f); }},
        {"{0:0.0x}", [] { return Format("{0:0.0x}", 1.0f); }},
        {"{0:#.##}", [] { return Format("{0:#.##}", 1.0f); }},
        {"{0:Fx}", [] { return Format("{0:Fx}", 1.0f); }},
        {"{0:D2}", [] { return Format("{0:D2}", 1.5f); }},
        {"{0:00}", [] { return Format("{0:00}", "text"); }},
        {"{0:F1}", [] { return Format("{0:F1}", true); }},
        {"{0{1}}", [] { return Format("{0{1}}", 1, 2); }},
    };
    for (const Failure& f : failures) {
        try {
            std::string result = f.call();
            ADD_FAILURE() << f.format << " gave \"" << result << "\" instead of throwing";
        } catch (const std::invalid_argument& error) {
            // The message has to quote the format so that a bad text can be found from the error
            // alone. An exception of another type is not caught here and fails the whole test.
            EXPECT_NE(std::string(error.what()).find(f.format), std::string::npos)
                << f.format << ": " << error.what();
        }
    }
}

}  // namespace
}  // namespace engine
