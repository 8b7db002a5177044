#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/ui/Image.h"
#include "kit/ProgressBar.h"
#include "kit/ProgressBarWithItems.h"
#include "tests/kit/KitTestWorld.h"

namespace Tessivar::testing {
namespace {

using Lines = std::vector<std::string>;

// Kit components with their set-up pieces missing, and the lines each logs when it starts.
struct BrokenSetUp {
    const char* name;
    std::function<void(engine::GameObject&)> build;
    Lines lines;
};

const BrokenSetUp BROKEN[] = {
    {"bar without line or label",
     [](engine::GameObject& object) {
         auto* bar = object.AddComponent<ProgressBar>();
         bar->_setImageManually = true;
         bar->_useText = true;
     },
     {"Progress Bar: progress line is null.", "Progress Bar: text is null."}},
    {"bar taking its own line, without label text",
     [](engine::GameObject& object) {
         object.AddComponent<engine::Image>();
         object.AddComponent<ProgressBar>();
     },
     {}},
    {"empty row",
     [](engine::GameObject& object) { object.AddComponent<ProgressBarWithItems>(); },
     {"Progress Bar with Items: items length is 0.", "Progress Bar with Items: unlocked item icon is null.",
      "Progress Bar with Items: locked item icon is null."}},
};

TEST(KitSetUpCheckTest, EachMissingPieceIsLoggedOnceInOrderAtStart) {
    for (const BrokenSetUp& c : BROKEN) {
        KitTestWorld ui;
        c.build(*ui.world.CreateObject(c.name));
        ui.world.Step(3);
        EXPECT_EQ(ui.Errors(), c.lines) << c.name;
    }
}

TEST(KitSetUpCheckTest, WithWarningsSwitchedOffNothingIsLogged) {
    KitTestWorld ui;
    const ScratchSettings settings(ui.world.DataFolder() / "content", R"({"ShowWarnings": false})");
    for (const BrokenSetUp& c : BROKEN) c.build(*ui.world.CreateObject(c.name));
    ui.world.Step();
    EXPECT_EQ(ui.Errors(), Lines{});
}

TEST(KitSetUpCheckTest, UnreadableSettingsAreReportedAndTheChecksStillRun) {
    KitTestWorld ui;
    const ScratchSettings settings(ui.world.DataFolder() / "content", "");
    ui.world.CreateObject("row")->AddComponent<ProgressBarWithItems>();
    ui.world.Step();
    const Lines errors = ui.Errors();
    ASSERT_EQ(errors.size(), 4u);
    EXPECT_NE(errors[0].find("Settings.json"), std::string::npos) << errors[0];
    EXPECT_EQ(errors[1], "Progress Bar with Items: items length is 0.");
}

}  // namespace
}  // namespace Tessivar::testing
