#pragma once

#include <gtest/gtest.h>

#include "engine/platform/DataFolder.h"
#include "framework/InjectionsInstaller.h"
#include "framework/SaveExtension.h"
#include "kit/KitRegistration.h"
#include "kit/ResourcesSystem.h"
#include "kit/SaveSystem.h"
#include "services/AdvertisementSystem.h"
#include "services/ServicesRegistration.h"
#include "tests/framework/FrameworkFixture.h"

namespace Tessivar::testing {

// A framework root whose game state holds the resources and advert systems, with the player data
// and the kit's record in a scratch store.
class KitGameTest : public Veltrum::testing::FrameworkTest {
protected:
    void SetUp() override {
        FrameworkTest::SetUp();
        RegisterKitComponents(engine::Registry::Instance());
        RegisterServicesComponents(engine::Registry::Instance());
        engine::DataFolder::Set(world.DataFolder());
        Veltrum::SaveExtension::Reset();
        root->AddComponent<Veltrum::InjectionsInstaller>();
        state = AddState(Veltrum::GameStateID::Game);
        resources = AddSystem<ResourcesSystem>(state, "Resources");
        resources->_resources.push_back(
            {ResourceType::Banknotes,
             counter = world.CreateObject("Counter")->AddComponent<ResourceCounter>()});
        adverts = AddSystem<AdvertisementSystem>(state, "Adverts");
    }
    void TearDown() override { Veltrum::SaveExtension::Reset(); }

    void Start(int banknotes = 0) {
        playerInstaller->data.ResourcesCounts = {banknotes};
        Launch({Veltrum::GameStateID::Game});
    }
    // The kit's record, as the kit bootstrap brings it up before any first frame.
    SaveSystem* StartSave() {
        SaveSystem* save = world.CreateObject("Save")->AddComponent<SaveSystem>();
        save->Initialize();
        return save;
    }
    static engine::KeyValueStorage& Storage() { return Veltrum::SaveExtension::Storage(); }

    Veltrum::GameStateComponent* state = nullptr;
    ResourcesSystem* resources = nullptr;
    ResourceCounter* counter = nullptr;
    AdvertisementSystem* adverts = nullptr;
};

}  // namespace Tessivar::testing
