/*
 * Starts kit components whose required pieces were left out and compares what they log with the
 * exact lines expected. A table pairs a builder, which attaches components to a bare object, with
 * those lines in order. One test runs each row in its own world, the next puts all rows into one
 * world with warnings switched off, and the last gives the kit settings it cannot read and expects
 * the checks to run anyway.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "kit/Backpack.h"
#include "kit/ButtonBuy.h"
#include "kit/BuyableItem.h"
#include "kit/FollowCamera.h"
#include "kit/PanelOpener.h"
#include "kit/Placement.h"
#include "kit/PlayerAnimations.h"
#include "kit/PlayerCamera.h"
#include "kit/PointerArrow.h"
#include "kit/ProgressBar.h"
#include "kit/ProgressBarWithItems.h"
#include "kit/ResourceCounter.h"
#include "kit/SettingsPanel.h"
#include "kit/ShopPanel.h"
#include "kit/SpecialBackpack.h"
#include "kit/Trigger.h"
#include "kit/UpgradableItem.h"
#include "kit/UpgradesPanel.h"
#include "tests/kit/KitTestWorld.h"

namespace Tessivar::testing {
namespace {

using Lines = std::vector<std::string>;

// Hands the attached component back, so a builder can set its fields in the same expression.
template <class T>
T* Add(engine::GameObject& object) {
    return object.AddComponent<T>();
}

// Kit components with their set-up pieces missing, and the lines each logs when it starts.
struct BrokenSetUp {
    const char* name;
    // Sets flags after the component is attached but before the world steps. Lines that depend on
    // a flag, such as the missing progress bar of the upgrade row, can therefore only come from a
    // check that runs later than the attaching.
    std::function<void(engine::GameObject&)> build;
    // Compared as a whole, so text, order and number all count; an empty list means the set-up
    // must be accepted without a word.
    Lines lines;
};

const BrokenSetUp BROKEN[] = {
    {"bar without line or label",
     [](engine::GameObject& object) {
         // Each flag asks for a piece that the row then leaves out: the line image and the label.
         // Without the flags, as in the next row, neither is reported.
         auto* bar = Add<ProgressBar>(object);
         bar->_setImageManually = true;
         bar->_useText = true;
     },
     {"Progress Bar: progress line is null.", "Progress Bar: text is null."}},
    {"bar taking its own line, without label text",
     [](engine::GameObject& object) {
         // The image sits on the bar's own object and is there before the bar, which can then find
         // its line without being given one.
         Add<engine::Image>(object);
         Add<ProgressBar>(object);
     },
     {}},
    {"empty row",
     [](engine::GameObject& object) { Add<ProgressBarWithItems>(object); },
     {"Progress Bar with Items: items length is 0.", "Progress Bar with Items: unlocked item icon is null.",
      "Progress Bar with Items: locked item icon is null."}},
    {"buyable item",
     [](engine::GameObject& object) { Add<BuyableItem>(object); },
     {"Buyable Item: button buy is null."}},
    {"price button",
     [](engine::GameObject& object) { Add<ButtonBuy>(object); },
     {"Button Buy: text is null.", "Button Buy: resources icon null."}},
    {"counter",
     [](engine::GameObject& object) { Add<ResourceCounter>(object); },
     {"Resource Counter: counter text is null.", "Resource Counter: icon image is null.",
      "Resource Counter: icon sprite is null."}},
    {"upgrade",
     [](engine::GameObject& object) { Add<UpgradableItem>(object)->_useProgressBar = true; },
     {"Unlockable Item: button buy is null.", "Unlockable Item: progress bar is null."}},
    {"placement",
     [](engine::GameObject& object) {
         // Trigger and canvas group are supplied, so the row is about the two features its flags
         // switch on: a delay still at 0 and a bar never assigned.
         Add<Trigger>(object);
         auto* placement = Add<Placement>(object);
         placement->_canvasGroup = Add<engine::CanvasGroup>(object);
         placement->_useDelay = true;
         placement->_useProgressBar = true;
     },
     {"Placement: time delay is 0.", "Placement: progress bar is null."}},
    {"backpack",
     [](engine::GameObject& object) { Add<Backpack>(object); },
     {"Backpack: template is null.", "Backpack: columns length is zero."}},
    {"special backpack",
     [](engine::GameObject& object) { Add<SpecialBackpack>(object); },
     {"Special Backpack: resources settings is empty."}},
    {"animations",
     [](engine::GameObject& object) { Add<PlayerAnimations>(object)->_useAnotherAnimator = true; },
     {"Player Animations: animator is null."}},
    {"camera",
     [](engine::GameObject& object) { Add<PlayerCamera>(object); },
     {"Player Camera: target is null."}},
    {"arrow",
     [](engine::GameObject& object) { Add<PointerArrow>(object)->_setPlayerManually = true; },
     {"Pointer Arrow target is null.", "Pointer Arrow player is null."}},
    {"label facing a camera that is not there",
     [](engine::GameObject& object) { Add<FollowCamera>(object); },
     {"FollowCamera: can't find camera. Are you sure the camera has a MainCamera tag?"}},
    {"settings panel",
     [](engine::GameObject& object) { Add<SettingsPanel>(object); },
     {"Settings Panel: it seems like one of settings button is null.",
      "Settings Panel: it seems like one of button's sprite is null."}},
    {"shop panel",
     [](engine::GameObject& object) { Add<ShopPanel>(object); },
     {"Shop Panel: button close is null."}},
    {"upgrades panel",
     [](engine::GameObject& object) { Add<UpgradesPanel>(object); },
     {"Upgrades Panel: button close is null."}},
    {"panel opener",
     [](engine::GameObject& object) { Add<PanelOpener>(object); },
     {"Panel Opener: panel link is null."}},
};

TEST(KitSetUpCheckTest, EachMissingPieceIsLoggedOnceInOrderAtStart) {
    for (const BrokenSetUp& c : BROKEN) {
        // A fresh world for each row keeps the lines of one row out of the comparison for the
        // next.
        KitTestWorld ui;
        c.build(*ui.world.CreateObject(c.name));
        // Three frames rather than one: a check repeated every frame would log its lines again and
        // break the equality.
        ui.world.Step(3);
        EXPECT_EQ(ui.Problems(), c.lines) << c.name;
    }
}

TEST(KitSetUpCheckTest, WithWarningsSwitchedOffNothingIsLogged) {
    KitTestWorld ui;
    // Written before any object exists, so the setting is in place by the time the first check
    // could run.
    const ScratchSettings settings(ui.world.DataFolder() / "content", R"({"ShowWarnings": false})");
    // All rows share this world, so a single line from any of them fails the test.
    for (const BrokenSetUp& c : BROKEN) c.build(*ui.world.CreateObject(c.name));
    ui.world.Step();
    EXPECT_EQ(ui.Problems(), Lines{});
}

TEST(KitSetUpCheckTest, UnreadableSettingsAreReportedAndTheChecksStillRun) {
    KitTestWorld ui;
    const ScratchSettings settings(ui.world.DataFolder() / "content", "");
    ui.world.CreateObject("row")->AddComponent<ProgressBarWithItems>();
    ui.world.Step();
    const Lines errors = ui.Errors();
    // One error for the settings plus the three of an empty row. The assertion stops the test here
    // if there are fewer, since the lines below index into the list.
    ASSERT_EQ(errors.size(), 4u);
    EXPECT_NE(errors[0].find("Settings.json"), std::string::npos) << errors[0];
    EXPECT_EQ(errors[1], "Progress Bar with Items: items length is 0.");
}

}  // namespace
}  // namespace Tessivar::testing
