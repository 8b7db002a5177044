/*
 * Tests the kit's objects that react to a visitor or carry items: placements, triggers and two
 * kinds of backpack. Placement tests call Enter and Exit on the trigger directly, so no physics is
 * involved, and count the events that the placement passes on. Backpack tests set a count and look
 * at which child objects are active. The fixtures configure components first and then step the
 * world once, so that the components start with their settings in place.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "kit/Backpack.h"
#include "kit/Placement.h"
#include "kit/ProgressBar.h"
#include "kit/SpecialBackpack.h"
#include "kit/Trigger.h"
#include "tests/kit/KitTestWorld.h"

namespace Tessivar::testing {
namespace {

class PlacementTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::GameObject* spot = ui.world.CreateObject("Spot");
        // Inactive while it is being put together, so the placement becomes active only after its
        // delay, bar and canvas group are set.
        spot->SetActive(false);
        trigger = spot->AddComponent<Trigger>();
        spot->AddComponent<engine::CanvasGroup>();
        engine::GameObject* barObject = ui.Element("Bar", {0.0f, 0.0f}, {100.0f, 10.0f});
        // The fill amount that Fill reads is meaningful for a filled image, where it sets how much
        // of the bar is drawn.
        barObject->AddComponent<engine::Image>()->DrawType = engine::ImageType::Filled;
        bar = barObject->AddComponent<ProgressBar>();
        bar->_canvasGroup = barObject->AddComponent<engine::CanvasGroup>();
        placement = spot->AddComponent<Placement>();
        placement->_canvasGroup = spot->GetComponent<engine::CanvasGroup>();
        placement->_useDelay = true;
        placement->_delayTime = 2.0f;
        placement->_useProgressBar = true;
        placement->_progressBar = bar;
        placement->OnEnterPlacement.AddListener([this](engine::GameObject*) { ++entered; });
        placement->OnExitPlacement.AddListener([this](engine::GameObject*) { ++exited; });
        spot->SetActive(true);
        player = ui.world.CreateObject("Player");
        // One frame lets the components start before a test sends the first entry.
        ui.world.Step();
    }
    float Fill() const { return bar->GetComponent<engine::Image>()->FillAmount(); }

    KitTestWorld ui;
    Trigger* trigger = nullptr;
    ProgressBar* bar = nullptr;
    Placement* placement = nullptr;
    engine::GameObject* player = nullptr;
    int entered = 0;
    int exited = 0;
};

TEST_F(PlacementTest, LeavingBeforeTheDelayCancelsTheEntryAndEmptiesTheBar) {
    trigger->Enter(player);
    ui.world.StepSeconds(1.5f);
    // 1.5 of 2 seconds is 0.75; the tolerance allows for time advancing in whole frames.
    EXPECT_NEAR(Fill(), 0.75f, 0.02f);
    trigger->Exit(player);
    ui.world.StepSeconds(1.0f);
    EXPECT_EQ(entered, 0);
    // An exit is reported even though the delay ran out for no entry, so listeners must cope with
    // an exit that has no matching enter.
    EXPECT_EQ(exited, 1);
    EXPECT_EQ(Fill(), 0.0f);

    trigger->Enter(player);
    ui.world.StepSeconds(1.5f);
    EXPECT_EQ(entered, 0);
    // The wait begins anew: 1.5 + 0.6 = 2.1 seconds passes the delay of 2. Had the first visit's
    // 1.5 seconds been kept, the entry would have come before the previous check.
    ui.world.StepSeconds(0.6f);
    EXPECT_EQ(entered, 1);
}

TEST_F(PlacementTest, AHiddenPlacementIgnoresEntriesButReportsExits) {
    // Without a delay an accepted entry would be reported at once, so the zero below is due to
    // hiding and not to waiting.
    placement->_useDelay = false;
    placement->HideElement();
    trigger->Enter(player);
    trigger->Exit(player);
    EXPECT_EQ(entered, 0);
    EXPECT_EQ(exited, 1);
}

TEST(TriggerTest, WithTheTagLimitOnlyListedNonEmptyTagsCount) {
    KitTestWorld ui;
    Trigger* trigger = ui.world.CreateObject("Trigger")->AddComponent<Trigger>();
    trigger->_useTagsLimit = true;
    // The empty string is listed on purpose: it must not let in Stone, which was given no tag.
    trigger->_allowedTags = {"Player", ""};
    std::vector<std::string> entered;
    trigger->OnEnterTrigger.AddListener(
        [&](engine::GameObject* other) { entered.push_back(other->GetName()); });
    engine::GameObject* player = ui.world.CreateObject("Farmer");
    player->SetTag("Player");
    trigger->Enter(player);
    trigger->Enter(ui.world.CreateObject("Stone"));
    EXPECT_EQ(entered, std::vector<std::string>{"Farmer"});
}

// A backpack of three columns of four, its item template 0.5 high.
class BackpackTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::GameObject* item = ui.world.GetEngine().CreateTemplate("Crate");
        item->GetTransform()->SetLocalScale({1.0f, 0.5f, 1.0f});
        engine::GameObject* object = ui.world.CreateObject("Back");
        backpack = object->AddComponent<Backpack>();
        backpack->_itemTemplate = item;
        backpack->_itemsOffset = {0.0f, 0.1f, 0.0f};
        backpack->_maxItemsPerColumn = 4;
        // More than one column holds, so the start already spills over: 4 in the first column, 1
        // in the second and none in the third.
        backpack->_defaultItemsCount = 5;
        for (int i = 0; i < 3; ++i) {
            engine::GameObject* column =
                ui.world.CreateObject("Column " + std::to_string(i), object->GetTransform());
            column->GetTransform()->SetLocalPosition({static_cast<float>(i), 0.0f, 0.0f});
            backpack->_columns.emplace_back(column->GetTransform());
        }
        ui.world.Step();
    }
    // Shown items per column, bottom to top.
    std::vector<int> Shown() const {
        std::vector<int> counts;
        for (const auto& column : backpack->_columns) {
            int shown = 0;
            for (const engine::Transform* item : column->Children())
                shown += item->GetGameObject()->ActiveSelf() ? 1 : 0;
            counts.push_back(shown);
        }
        return counts;
    }

    KitTestWorld ui;
    Backpack* backpack = nullptr;
};

TEST_F(BackpackTest, ColumnsFillInTurnAndTheCountStaysWithinTheirRoom) {
    // Three columns of four.
    EXPECT_EQ(backpack->MaxItemsCount(), 12);
    EXPECT_EQ(Shown(), (std::vector<int>{4, 1, 0}));
    const struct {
        int set;
        int kept;
        // Counts outside the room are clamped, 20 to 12 and -3 to 0. The order matters as well:
        // going from 12 to 9 checks that items are hidden again, with 4 + 4 + 1 left.
        std::vector<int> shown;
    } cases[] = {{12, 12, {4, 4, 4}}, {20, 12, {4, 4, 4}}, {9, 9, {4, 4, 1}}, {-3, 0, {0, 0, 0}}};
    for (const auto& c : cases) {
        backpack->SetItemsCount(c.set);
        EXPECT_EQ(backpack->ItemsCount(), c.kept) << c.set;
        EXPECT_EQ(Shown(), c.shown) << c.set;
    }
}

TEST_F(BackpackTest, EachItemSitsOnTheOneBelowByTheTemplatesHeightAndTheOffset) {
    const auto& stack = backpack->_columns[1]->Children();
    // The column shows one item at this point but already has four, so a change of count switches
    // existing items instead of creating them.
    ASSERT_EQ(stack.size(), 4u);
    for (size_t i = 1; i < stack.size(); ++i)
        EXPECT_NEAR(stack[i]->Position().y - stack[i - 1]->Position().y, 0.6f, 1e-5f) << i;
}

TEST(SpecialBackpackTest, OneKindAtATimeUntilEmptied) {
    KitTestWorld ui;
    engine::GameObject* apple = ui.world.GetEngine().CreateTemplate("Apple");
    engine::GameObject* orange = ui.world.GetEngine().CreateTemplate("Orange");
    SpecialBackpack* basket = ui.world.CreateObject("Basket")->AddComponent<SpecialBackpack>();
    basket->_resources = {{SpecialBackpack::ResourceType::Apple, apple},
                          {SpecialBackpack::ResourceType::Orange, orange}};
    for (int i = 0; i < 4; ++i)
        basket->_spawnPoints.emplace_back(
            ui.world.CreateObject("Place", basket->GetTransform())->GetTransform());
    ui.world.Step();
    // Reads the places anew at each call and skips hidden items, so it reports what a player would
    // see.
    auto shownNames = [&] {
        std::vector<std::string> names;
        for (const auto& place : basket->_spawnPoints) {
            for (const engine::Transform* item : place->Children()) {
                if (item->GetGameObject()->ActiveSelf()) names.push_back(item->GetGameObject()->GetName());
            }
        }
        return names;
    };

    basket->AddItems(3, SpecialBackpack::ResourceType::Apple);
    // Refused, since three apples are still inside: both the kind and the count stay as they were.
    basket->AddItems(2, SpecialBackpack::ResourceType::Orange);
    EXPECT_EQ(basket->ShowedItemsType(), SpecialBackpack::ResourceType::Apple);
    EXPECT_EQ(basket->ItemsCount(), 3);
    // Only one of the four places is free, so the count stops at 4 and the surplus is dropped.
    basket->AddItems(5, SpecialBackpack::ResourceType::Apple);
    EXPECT_TRUE(basket->IsBackpackFull());

    // Removing exactly four empties the basket, which also confirms that the surplus apples were
    // not remembered. Only then can the kind change.
    basket->RemoveItems(4);
    basket->AddItems(2, SpecialBackpack::ResourceType::Orange);
    ui.world.Step();
    EXPECT_EQ(basket->ShowedItemsType(), SpecialBackpack::ResourceType::Orange);
    EXPECT_EQ(shownNames(), (std::vector<std::string>{"Orange", "Orange"}));
}

}  // namespace
}  // namespace Tessivar::testing
