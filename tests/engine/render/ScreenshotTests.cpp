#include <gtest/gtest.h>

#include <filesystem>
#include <stdexcept>

#include "engine/render/RgbaImage.h"
#include "tests/engine/render/OffscreenWorld.h"

namespace engine {
namespace {

// The last frame goes to a PNG file; a path that cannot be written is an error, never a quiet
// success.
TEST(Screenshot, WritesTheFrameAndReportsFailure) {
    OffscreenWorld view(320, 200);
    view.Camera({0, 0, -5}, {0, 0, 0}, Color(0.2f, 0.4f, 0.6f, 1.0f));
    view.Frames(1);
    const RgbaImage shot = view.Shot();
    ASSERT_EQ(shot.Width, 320);
    ASSERT_EQ(shot.Height, 200);
    EXPECT_NEAR(shot.At(5, 5).z, 0.6f, 0.01f);

    const std::filesystem::path file = view.world.DataFolder() / "shot.png";
    shot.WritePng(file.string());
    EXPECT_GT(std::filesystem::file_size(file), 100u);
    EXPECT_THROW(shot.WritePng((view.world.DataFolder() / "missing" / "shot.png").string()),
                 std::runtime_error);
}

}  // namespace
}  // namespace engine
