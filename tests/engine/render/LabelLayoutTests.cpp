/*
 * Gives the label layout boxes with distances and checks which labels are shown, where they end
 * up, how large they are and how faded. Results come back in the order of the input, though
 * distance decides which label keeps its place. Expected values are computed from the rules where
 * they depend on them.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/render/LabelLayout.h"

namespace engine {
namespace {

// Here x is the middle and y the bottom edge: Box(100, 100, 80, 40) spans 60 to 140 across and 100
// to 140 up.
Rect Box(float x, float y, float width, float height) {
    return {{x - width * 0.5f, y}, {x + width * 0.5f, y + height}};
}

struct Case {
    const char* what;
    std::vector<LabelLayout::Wanted> wanted;
    // Per label: shown, and the bottom it ends at (ignored when hidden).
    std::vector<bool> shown;
    std::vector<float> bottom;
};

// Labels keep their size within the readable range, the nearer one keeps its place and the
// farther moves up out of its way or hides, and far ones fade.
TEST(LabelLayout, NearerLabelsKeepTheirPlaceAndNoneOverlap) {
    const LabelLayout::Rules rules;
    // In the second case the farther label is listed first, so input order cannot be what decides.
    // In the stack, each label rises by 40 plus the gap over the one before, and the fourth, which
    // would need a third step, is hidden. These sums hold only while a height of 40 is within the
    // readable range.
    const Case cases[] = {
        {"apart", {{Box(100, 100, 80, 40), 10}, {Box(300, 100, 80, 40), 12}}, {true, true}, {100, 100}},
        {"farther one moves up",
         {{Box(100, 100, 80, 40), 20}, {Box(120, 110, 80, 40), 10}},
         {true, true},
         {110 + 40 + rules.Gap, 110}},
        {"a stack of four",
         {{Box(100, 100, 80, 40), 10},
          {Box(100, 100, 80, 40), 11},
          {Box(100, 100, 80, 40), 12},
          {Box(100, 100, 80, 40), 13}},
         {true, true, true, false},
         {100, 100 + 40 + rules.Gap, 100 + 2 * (40 + rules.Gap), 0}},
        {"beyond the fade", {{Box(100, 100, 80, 40), rules.FadeEnd + 1}}, {false}, {0}},
    };
    const LabelLayout layout(rules);
    for (const Case& c : cases) {
        const auto placed = layout.Arrange(c.wanted);
        ASSERT_EQ(placed.size(), c.wanted.size()) << c.what;
        for (size_t i = 0; i < placed.size(); ++i) {
            EXPECT_EQ(placed[i].Shown, c.shown[i]) << c.what << " label " << i;
            if (!placed[i].Shown) continue;
            EXPECT_NEAR(placed[i].Screen.Min.y, c.bottom[i], 0.01f) << c.what << " label " << i;
            for (size_t j = 0; j < i; ++j) {
                if (placed[j].Shown) {
                    EXPECT_FALSE(LabelLayout::Overlap(placed[i].Screen, placed[j].Screen)) << c.what;
                }
            }
        }
    }
}

// The boxes stand well apart sideways, so only size and fade are at work. The third is halfway
// through the fade and so has half the opacity.
TEST(LabelLayout, SizeStaysReadableAndFadesWithDistance) {
    const LabelLayout::Rules rules;
    const LabelLayout layout(rules);
    const std::vector<LabelLayout::Wanted> wanted = {
        {Box(0, 0, 20, 5), 5},
        {Box(500, 0, 800, 200), 1},
        {Box(1000, 0, 80, 40), (rules.FadeStart + rules.FadeEnd) * 0.5f}};
    const auto placed = layout.Arrange(wanted);
    EXPECT_FLOAT_EQ(placed[0].Screen.Height(), rules.MinHeight) << "tiny far label grows";
    EXPECT_FLOAT_EQ(placed[0].Screen.Width(), 20 * rules.MinHeight / 5) << "keeping its shape";
    EXPECT_FLOAT_EQ(placed[1].Screen.Height(), rules.MaxHeight) << "huge near label shrinks";
    EXPECT_FLOAT_EQ(placed[0].Alpha, 1.0f);
    EXPECT_NEAR(placed[2].Alpha, 0.5f, 0.01f);
}

}  // namespace
}  // namespace engine
