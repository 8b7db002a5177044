#include <gtest/gtest.h>

#include <bit>
#include <glm/gtc/matrix_transform.hpp>
#include <vector>

#include "engine/render/LightPieces.h"

namespace engine {
namespace {

// An eye at the origin looking along +z, 90 degrees across, a square frame.
Matrix4 Eye() {
    return glm::perspectiveLH_NO(glm::radians(90.0f), 1.0f, 0.1f, 100.0f);
}

TEST(LightPieces, BoundsCoverWhatShowsOfABox) {
    struct Case {
        const char* name;
        Vector3 low;
        Vector3 high;
        bool empty;
        ScreenArea within;  // the area found lies inside this one and covers `covers`
        ScreenArea covers;
    };
    const Case cases[] = {
        // x from 1 to 2 at z 4: 0.25 to 0.5 across; y from -1 to 1: -0.25 to 0.25 up, nearest face widest.
        {"ahead", {1, -1, 4}, {2, 1, 5}, false, {0.19f, -0.26f, 0.51f, 0.26f}, {0.21f, -0.24f, 0.49f, 0.24f}},
        {"behind", {-1, -1, -5}, {1, 1, -2}, true, {}, {}},
        {"beside the frame", {20, -1, 4}, {30, 1, 5}, true, {}, {}},
        // a floor under and around the eye runs out to the frame's bottom and sides
        {"around the eye", {-50, -2, -50}, {50, -1, 50}, false, {-1, -1, 1, 0.0f}, {-1, -1, 1, -0.05f}},
    };
    for (const Case& c : cases) {
        const ScreenArea area = LightPieces::Bounds(Eye(), c.low, c.high, 0.0f);
        EXPECT_EQ(area.Empty(), c.empty) << c.name;
        if (c.empty) continue;
        EXPECT_GE(area.Left, c.within.Left) << c.name;
        EXPECT_GE(area.Bottom, c.within.Bottom) << c.name;
        EXPECT_LE(area.Right, c.within.Right) << c.name;
        EXPECT_LE(area.Top, c.within.Top) << c.name;
        EXPECT_LE(area.Left, c.covers.Left) << c.name;
        EXPECT_LE(area.Bottom, c.covers.Bottom) << c.name;
        EXPECT_GE(area.Right, c.covers.Right) << c.name;
        EXPECT_GE(area.Top, c.covers.Top) << c.name;
    }
}

// The pieces tile the whole without gaps or overlaps, and each lists exactly the lights
// overlapping it.
void ExpectTiling(const std::vector<LightPieces::Piece>& pieces, const ScreenArea& whole,
                  const std::vector<ScreenArea>& lights) {
    float size = 0.0f;
    for (size_t i = 0; i < pieces.size(); ++i) {
        const ScreenArea& a = pieces[i].Area;
        size += a.Size();
        EXPECT_GE(a.Left, whole.Left);
        EXPECT_LE(a.Right, whole.Right);
        EXPECT_GE(a.Bottom, whole.Bottom);
        EXPECT_LE(a.Top, whole.Top);
        for (size_t j = i + 1; j < pieces.size(); ++j)
            EXPECT_FALSE(a.Overlaps(pieces[j].Area)) << i << " " << j;
        for (size_t k = 0; k < lights.size(); ++k)
            EXPECT_EQ((pieces[i].Lights >> k & 1u) != 0, lights[k].Overlaps(a))
                << "piece " << i << " light " << k;
    }
    EXPECT_NEAR(size, whole.Size(), 1e-4f);
}

TEST(LightPieces, LampsInTheCornersEachLightOnlyTheirPiece) {
    const ScreenArea whole{-1, -1, 1, 1};
    const std::vector<ScreenArea> lights = {
        {-1, -1, -0.5f, -0.5f}, {0.5f, -1, 1, -0.5f}, {-1, 0.5f, -0.5f, 1}, {0.5f, 0.5f, 1, 1}};
    LightPieces pieces;
    const auto& split = pieces.Split(whole, lights, 16, 0.01f);
    ExpectTiling(split, whole, lights);
    for (const auto& piece : split) EXPECT_LE(std::popcount(piece.Lights), 1);
    // Six pieces at most: the corners cost the same however the rest is cut.
    const auto& fewer = pieces.Split(whole, lights, 3, 0.01f);
    EXPECT_EQ(fewer.size(), 3u);
    ExpectTiling(fewer, whole, lights);
}

TEST(LightPieces, NoCutIsMadeWhereItSavesTooLittle) {
    const ScreenArea whole{-1, -1, 1, 1};
    struct Case {
        const char* name;
        std::vector<ScreenArea> lights;
    };
    const Case cases[] = {
        {"one lamp over everything", {{-1, -1, 1, 1}}},
        {"a sliver outside a lamp", {{-1, -1, 0.99f, 1}}},
        {"no lamps", {}},
    };
    for (const Case& c : cases) {
        LightPieces pieces;
        const auto& split = pieces.Split(whole, c.lights, 8, 0.04f);
        EXPECT_EQ(split.size(), 1u) << c.name;
        ExpectTiling(split, whole, c.lights);
    }
}

}  // namespace
}  // namespace engine
