/*
 * Pins down the random number generator, first its exact output for a seed, then the limits and
 * spread of what it returns. The sequence tests compare whole runs of draws through MixedDraws, so
 * two generators agree only if they consumed their raw bits in the same order. The range and shape
 * tests draw many values from fixed seeds, which makes a failure repeat on the next run. Order
 * matters inside each test, because a draw moves the generator on and only seeding it again takes
 * it back.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>
#include <set>
#include <vector>

#include "engine/core/Random.h"

namespace engine {
namespace {

// Draws per case. It is also the divisor of the averages in the geometric test, so lowering it
// widens their scatter against the fixed bounds there.
constexpr int kDraws = 2000;

// Replays and recorded matches depend on these exact values; a change here breaks them.
TEST(Random, SequenceForASeedIsFixed) {
    Random random(42);
    EXPECT_EQ(random.NextBits(), 0x15780b2e0c2ec716ull);
    EXPECT_EQ(random.NextBits(), 0x6104d9866d113a7eull);
    EXPECT_EQ(random.NextBits(), 0xae17533239e499a1ull);

    // The three raw draws above have moved the generator on, so it is seeded again to make the
    // list start from the first output.
    random.Seed(42);
    std::vector<int> values;
    for (int i = 0; i < 10; ++i) values.push_back(random.Range(0, 100));
    EXPECT_EQ(values, (std::vector<int>{42, 2, 9, 93, 76, 84, 54, 7, 58, 85}));
    values.clear();
    random.Seed(42);
    // A wide range that crosses zero pins the mapping from bits to integers more tightly than the
    // hundred values above can.
    for (int i = 0; i < 5; ++i) values.push_back(random.Range(-1000000, 1000000));
    EXPECT_EQ(values, (std::vector<int>{-441258, -456898, -440991, -875807, 317476}));
}

// Draws a mix of every kind of value, so any method that skips or reorders raw bits shows up.
std::vector<float> MixedDraws(Random& random) {
    std::vector<float> out;
    for (int i = 0; i < 50; ++i) {
        // Integer arguments pick the integer Range and the float literals below pick the float
        // one, so both overloads take part. Keeping each draw in its own statement fixes their
        // order.
        out.push_back(static_cast<float>(random.Range(-5, 50)));
        out.push_back(random.Range(-2.0f, 3.0f));
        out.push_back(random.Value());
        Vector3 inside = random.InsideUnitSphere();
        Vector2 circle = random.InsideUnitCircle();
        Vector3 on = random.OnUnitSphere();
        Quaternion q = random.Rotation();
        // Ten numbers join the three pushed above, giving 13 a round and 650 for the whole run.
        out.insert(out.end(), {inside.x, inside.y, inside.z, circle.x, circle.y, on.x, on.y, on.z, q.w, q.x});
    }
    return out;
}

TEST(Random, SameSeedGivesSameSequence) {
    Random a(123);
    Random b(123);
    Random other(124);
    std::vector<float> first = MixedDraws(a);
    EXPECT_EQ(first, MixedDraws(b));
    EXPECT_NE(first, MixedDraws(other));

    // a has already produced one full run, so equality here shows that Seed discards the advanced
    // state.
    a.Seed(123);
    EXPECT_EQ(MixedDraws(a), first) << "reseeding restarts the sequence";
}

TEST(Random, SharedInstanceCanBeReseededToReproduceARun) {
    Random::Shared().Seed(99);
    std::vector<float> run = MixedDraws(Random::Shared());
    Random::Shared().Seed(99);
    EXPECT_EQ(MixedDraws(Random::Shared()), run);
    // A generator built on its own must match the shared one, so the shared instance may add
    // nothing to the sequence beyond its seed.
    Random fresh(99);
    EXPECT_EQ(MixedDraws(fresh), run);
    EXPECT_EQ(&Random::Shared(), &Random::Shared());
}

TEST(Random, IntegerRangeExcludesMax) {
    struct Case {
        int min;
        int max;
    };
    // The extreme pairs test the width calculation. INT_MIN to INT_MAX spans 4294967295 and -1 to
    // INT_MAX spans 2147483648, and neither fits in a signed int. The pair 0 and 1 leaves 0 as the
    // sole legal result.
    const Case cases[] = {{0, 5},       {-3, 3}, {0, 1}, {10, 12}, {INT_MIN, INT_MAX}, {INT_MIN, INT_MIN + 2},
                          {-1, INT_MAX}};
    Random random(1);
    for (const Case& c : cases) {
        for (int i = 0; i < kDraws; ++i) {
            int value = random.Range(c.min, c.max);
            ASSERT_GE(value, c.min) << c.min << ".." << c.max;
            ASSERT_LT(value, c.max) << c.min << ".." << c.max;
        }
    }
    // Every value of a small range turns up.
    std::set<int> seen;
    for (int i = 0; i < kDraws; ++i) seen.insert(random.Range(-3, 3));
    EXPECT_EQ(seen, (std::set<int>{-3, -2, -1, 0, 1, 2}));
}

TEST(Random, IntegerRangeWithoutRoomGivesMin) {
    struct Case {
        int min;
        int max;
    };
    // Equal or reversed bounds return the first argument, not the smaller one: 7 and 2 must give
    // 7. For INT_MAX and INT_MIN, a plain signed subtraction would overflow before the order was
    // noticed.
    const Case cases[] = {{5, 5}, {7, 2}, {INT_MAX, INT_MIN}, {-4, -4}};
    Random random(2);
    for (const Case& c : cases) EXPECT_EQ(random.Range(c.min, c.max), c.min) << c.min << ".." << c.max;
}

TEST(Random, FloatRangeStaysWithinBothBounds) {
    struct Case {
        float min;
        float max;
    };
    const float big = std::numeric_limits<float>::max();
    // Reversed bounds are legal here, so 5 and 1 must give values from 1 to 5. Near 1e6
    // neighbouring floats are 0.0625 apart, so rounding can land on the upper bound, which is why
    // the check below allows it. The width of -big to big overflows to infinity if computed in
    // float, hence the finite check.
    const Case cases[] = {{0, 1},        {-2.5f, 2.5f},    {3, 3},     {5, 1},
                          {-0.1f, 0.3f}, {1e6f, 1e6f + 1}, {-big, big}};
    Random random(3);
    for (const Case& c : cases) {
        float low = std::min(c.min, c.max);
        float high = std::max(c.min, c.max);
        for (int i = 0; i < kDraws; ++i) {
            float value = random.Range(c.min, c.max);
            ASSERT_TRUE(std::isfinite(value));
            ASSERT_GE(value, low) << c.min << ".." << c.max;
            ASSERT_LE(value, high) << c.min << ".." << c.max;
        }
    }
    for (int i = 0; i < kDraws; ++i) {
        float value = random.Value();
        ASSERT_GE(value, 0.0f);
        ASSERT_LE(value, 1.0f);
    }
}

TEST(Random, GeometricValuesHaveTheirShapeAndAreCentred) {
    Random random(4);
    Vector3 insideSum(0), onSum(0);
    Vector2 circleSum(0);
    for (int i = 0; i < kDraws; ++i) {
        Vector3 inside = random.InsideUnitSphere();
        Vector2 circle = random.InsideUnitCircle();
        Vector3 on = random.OnUnitSphere();
        Quaternion q = random.Rotation();
        // The small allowance covers rounding in the length, since a point right at the rim may
        // measure slightly above 1.
        ASSERT_LE(glm::length(inside), 1.0f + 1e-6f);
        ASSERT_LE(glm::length(circle), 1.0f + 1e-6f);
        ASSERT_NEAR(glm::length(on), 1.0f, 1e-5f);
        ASSERT_NEAR(glm::length(q), 1.0f, 1e-5f);
        insideSum += inside;
        circleSum += circle;
        onSum += on;
    }
    // Loose bounds that a generator skewed to one side or corner cannot meet.
    EXPECT_LT(glm::length(insideSum / float(kDraws)), 0.05f);
    EXPECT_LT(glm::length(circleSum / float(kDraws)), 0.05f);
    // Points on the surface all lie at distance 1, so their average strays further from zero than
    // that of points spread through the inside, and the bound is wider.
    EXPECT_LT(glm::length(onSum / float(kDraws)), 0.07f);
}

}  // namespace
}  // namespace engine
