/*
 * Covers the kit's economy and its saved record: buying with resources, upgrades with rising
 * prices, items opened by rewarded adverts, and reading the record back after a restart or from
 * damaged text. Stored state is prepared first, then an item is initialized from it, and calls or
 * advert reports drive it from there. Results are checked both in the live objects and in the
 * saved data. Resetting the save extension and starting the save again stands for a restart.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "kit/ButtonBuy.h"
#include "kit/Constants.h"
#include "kit/UnlockableItem.h"
#include "kit/UpgradableItem.h"
#include "tests/kit/KitGameFixture.h"

namespace Tessivar::testing {
namespace {

// One note too few leaves the balance alone and never runs the callback, while the exact amount is
// enough. Taking 5 from 3 stops at zero, and the counter on screen agrees.
TEST_F(KitGameTest, APurchaseIsPaidInFullOrNotAtAll) {
    Start(10);
    int completed = 0;
    resources->TryToBuy(ResourceType::Banknotes, 11, [&] { ++completed; });
    EXPECT_EQ(resources->GetResourceCount(ResourceType::Banknotes), 10);
    EXPECT_EQ(completed, 0);
    resources->TryToBuy(ResourceType::Banknotes, 10, [&] { ++completed; });
    EXPECT_EQ(resources->GetResourceCount(ResourceType::Banknotes), 0);
    EXPECT_EQ(completed, 1);

    resources->AddResourceCount(ResourceType::Banknotes, 3);
    resources->AddResourceCount(ResourceType::Banknotes, -5);
    EXPECT_EQ(resources->GetResourceCount(ResourceType::Banknotes), 0);
    EXPECT_EQ(counter->_value, 0);
}

// The warning carries the original number, so the bad value can still be found although the
// balance reads as zero.
TEST_F(KitGameTest, AStoredCountBelowZeroIsReadAsNoneWithAWarning) {
    Start(-7);
    EXPECT_EQ(resources->GetResourceCount(ResourceType::Banknotes), 0);
    EXPECT_TRUE(world.Logs().Contains(engine::LogLevel::Warning, "stored count -7 of resource 0"));
}

// Content may give a resource entry any number as its type; test counts reach only the types
// they have an entry for, and nothing outside the counts is written.
TEST_F(KitGameTest, TestCountsAreSetByTypeEvenForTypesBeyondTheEntries) {
    // These are plain numbers cast to the enum. The type's number is the index into the test
    // counts, so type 3 gets 8, wherever its entry stands in the list. Type -1 has no index and
    // stays at zero. Test mode also overrides the stored 10, leaving 5 banknotes.
    const auto third = static_cast<ResourceType>(3);
    const auto negative = static_cast<ResourceType>(-1);
    resources->_resources.push_back({third, nullptr});
    resources->_resources.push_back({negative, nullptr});
    resources->_testMode = true;
    resources->_testResourcesCounts = {5, 6, 7, 8};
    Start(10);
    EXPECT_EQ(resources->GetResourceCount(ResourceType::Banknotes), 5);
    EXPECT_EQ(resources->GetResourceCount(third), 8);
    EXPECT_EQ(resources->GetResourceCount(negative), 0);
    EXPECT_EQ(counter->_value, 5);
}

// An upgradable item with its button, at a stored level.
class UpgradeTest : public KitGameTest {
protected:
    // The stored level and all fields must be set before Initialize, which works from them. Each
    // call builds new objects and points the fixture at them, so a loop can try several levels in
    // one test.
    UpgradableItem* Item(int storedLevel, UpgradableItem::IncreaseType type, float value) {
        SaveSystem* save = StartSave();
        save->Data.UpgradableItemsData = {{7, storedLevel}};
        engine::GameObject* buttonObject = world.CreateObject("Buy");
        buttonObject->AddComponent<engine::Button>();
        button = buttonObject->AddComponent<ButtonBuy>();
        button->_text = world.CreateObject("Caption")->AddComponent<engine::Text>();
        button->_resourceIcon = icon = world.CreateObject("Icon");
        item = world.CreateObject("Upgrade")->AddComponent<UpgradableItem>();
        item->_buttonBuy = button;
        item->_id = 7;
        item->_maxUpgradeLevel = 3;
        item->_price = 100;
        item->_increasePriceAfterUpgrade = true;
        item->_increaseType = type;
        item->_increaseValue = value;
        item->Initialize();
        return item;
    }
    std::string Caption() const { return button->_text->Value; }

    UpgradableItem* item = nullptr;
    ButtonBuy* button = nullptr;
    engine::GameObject* icon = nullptr;
};

// Each step starts from the whole number before it. Adding 25.7 to 100 gives 125, and again gives
// 150; cutting only at the end would give 151. At level 3, the maximum, the caption turns to MAX
// and the resource icon is hidden.
TEST_F(UpgradeTest, ThePriceGrowsStepByStepFromTheTruncatedPriceBefore) {
    const struct {
        UpgradableItem::IncreaseType type;
        float value;
        int level;
        std::string caption;
    } cases[] = {
        {UpgradableItem::IncreaseType::Multiply, 1.5f, 0, "100"},
        {UpgradableItem::IncreaseType::Multiply, 1.5f, 1, "150"},
        {UpgradableItem::IncreaseType::Multiply, 1.5f, 2, "225"},
        {UpgradableItem::IncreaseType::Add, 25.7f, 2, "150"},
        {UpgradableItem::IncreaseType::Multiply, 1.5f, 3, "MAX"},
    };
    for (const auto& c : cases) {
        Item(c.level, c.type, c.value);
        world.Step();
        EXPECT_EQ(Caption(), c.caption) << "level " << c.level;
        EXPECT_EQ(icon->ActiveSelf(), c.caption != "MAX") << "level " << c.level;
    }
}

// Starting at level 1, the first two clicks cost 150 and 225 and raise levels 2 and 3. The other
// two find the maximum reached, so they neither pay nor notify.
TEST_F(UpgradeTest, UpgradingPaysTheLevelPriceAndStopsAtTheMaximum) {
    Start(1000);
    Item(1, UpgradableItem::IncreaseType::Multiply, 1.5f);
    std::vector<int> raised;
    item->OnUpgradeItem.AddListener([&](int level) { raised.push_back(level); });
    world.Step();
    for (int click = 0; click < 4; ++click) item->TryToUpgradeItem();
    EXPECT_EQ(raised, (std::vector<int>{2, 3}));
    EXPECT_EQ(resources->GetResourceCount(ResourceType::Banknotes), 1000 - 150 - 225);
    EXPECT_EQ(Caption(), "MAX");
    EXPECT_EQ(SaveSystem::Instance()->Data.UpgradableItemsData[0].UpgradeLevel, 3);
}

// Unlockable items of the game state's player data.
class UnlockTest : public KitGameTest {
protected:
    void SetUp() override {
        KitGameTest::SetUp();
        Start();
    }
    UnlockableItem* Item(int id, int rewardsToUnlock) {
        UnlockableItem* item =
            world.CreateObject("Tree " + std::to_string(id))->AddComponent<UnlockableItem>();
        item->_id = id;
        item->_rewardsToUnlock = rewardsToUnlock;
        item->Initialize();
        world.Step();
        return item;
    }
    // Returns -1 when the item has no record, which keeps that case apart from a record with no
    // rewards.
    int Rewards(int id) const {
        for (const auto& entry : bootstrap->GetPlayerData()->UnlockableItemsData) {
            if (entry.Id == id) return entry.RewardsCount;
        }
        return -1;
    }
};

// A click opens one request, and further clicks while it waits add nothing. A reward counts only
// against an open request, so "r" gives 0 and the second r in "crxr" is ignored. Closing doesn't
// end the request at once: "cxr" still counts, but in "cxwr" the grace time has run out.
TEST_F(UnlockTest, EachRequestCountsOneRewardWhateverTheClicksAndTheOrderOfReports) {
    // c: click, r: reward reported, x: advert closed or failed, w: a while passes
    const struct {
        const char* events;
        int rewards;
    } cases[] = {
        {"crx", 1}, {"cxr", 1},  {"ccrx", 1},   {"cx", 0},    {"cxwr", 0},
        {"r", 0},   {"crxr", 1}, {"crxcxr", 2}, {"cccxr", 1},
    };
    // A fresh id per case starts its count from zero, and needing 5 rewards keeps the item from
    // opening during the sequence.
    int id = 10;
    for (const auto& c : cases) {
        UnlockableItem* item = Item(++id, 5);
        for (const char* e = c.events; *e; ++e) {
            if (*e == 'c') item->TryToUnlockItem();
            if (*e == 'r') adverts->OnRewardedFinished.Raise(true);
            if (*e == 'x') adverts->OnRewardedFinished.Raise(false);
            if (*e == 'w') world.StepSeconds(UnlockableItem::REWARD_GRACE + 0.1f);
        }
        EXPECT_EQ(Rewards(id), c.rewards) << c.events;
        // Any request still open runs out and the item is removed, so it can't react to the
        // reports of the next case, which come through the same adverts object.
        world.StepSeconds(UnlockableItem::REWARD_GRACE + 0.1f);
        item->GetGameObject()->SetActive(false);
        engine::Object::Destroy(item->GetGameObject());
        world.Step();
    }
}

// With one reward to count, the first advert raises the count to 1, the second opens the item and
// the third changes nothing. The opening reward isn't added to the count, which stays at 1.
TEST_F(UnlockTest, TheRewardAfterTheCountedOnesOpensTheItemOnce) {
    UnlockableItem* item = Item(4, 1);
    int opened = 0;
    item->OnUnlockItem.AddListener([&] { ++opened; });
    for (int advert = 0; advert < 3; ++advert) {
        EXPECT_EQ(item->IsUnlocked(), advert == 2) << advert;
        item->TryToUnlockItem();
        adverts->OnRewardedFinished.Raise(true);
        adverts->OnRewardedFinished.Raise(false);
    }
    EXPECT_TRUE(item->IsUnlocked());
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(Rewards(4), 1);
}

TEST_F(KitGameTest, TheKitRecordIsWrittenAtOnceAndReadBackAfterARestart) {
    SaveSystem* save = StartSave();
    // The record must exist right after starting, before anything asks for a save.
    ASSERT_TRUE(Storage().HasKey(Constants::DATA_KEY));
    save->Data.Sounds = false;
    save->Data.UpgradableItemsData = {{2, 3}};
    save->SaveData();
    Veltrum::SaveExtension::Reset();
    save = StartSave();
    EXPECT_FALSE(save->Data.Sounds);
    ASSERT_EQ(save->Data.UpgradableItemsData.size(), 1u);
    EXPECT_EQ(save->Data.UpgradableItemsData[0].UpgradeLevel, 3);
}

TEST_F(KitGameTest, AnUnreadableRecordIsKeptAsideAndTheKitStartsFromDefaults) {
    // The text breaks off inside a value, so it can't be parsed. It has to be in storage before
    // StartSave, which reads it. The defaults then apply, while the exact text stays available
    // under its own key.
    Storage().SetText(Constants::DATA_KEY, "{\"Sounds\": tru");
    SaveSystem* save = StartSave();
    EXPECT_TRUE(save->Data.Sounds);
    EXPECT_TRUE(save->Data.UpgradableItemsData.empty());
    EXPECT_EQ(Storage().GetText(SaveSystem::UNREADABLE_KEY), "{\"Sounds\": tru");
    EXPECT_TRUE(world.Logs().Contains(engine::LogLevel::Error, SaveSystem::UNREADABLE_KEY));
}

TEST_F(UpgradeTest, StoredLevelsOutsideTheItemsRangeAreClampedWithAWarningNamingIt) {
    for (const int stored : {-2, 9}) {
        Item(stored, UpgradableItem::IncreaseType::Multiply, 1.5f);
        // A record for an id without an item must not disturb item 7. The next call to Item
        // replaces the whole list, so the extra record doesn't pile up.
        SaveSystem::Instance()->Data.UpgradableItemsData.push_back({99, 5});  // no such item here
        EXPECT_EQ(item->UpgradeLevel(), stored < 0 ? 0 : 3);
        EXPECT_TRUE(world.Logs().Contains(engine::LogLevel::Warning,
                                          "Upgradable Item 7: stored level " + std::to_string(stored)));
    }
}

}  // namespace
}  // namespace Tessivar::testing
