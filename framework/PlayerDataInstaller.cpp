#include "framework/PlayerDataInstaller.h"

#include "engine/core/ContentError.h"
#include "engine/core/Log.h"
#include "framework/Bootstrap.h"
#include "framework/SaveExtension.h"

namespace Veltrum {

void PlayerDataInstaller::Process() {
    data = Load();
    loaded = true;
    Bootstrap& bootstrap = *Bootstrap::Instance();
    bootstrap.itemsToInject.push_back({&data, false});
    bootstrap.SaveEvent.AddListener(this, &PlayerDataInstaller::Save);
}

PlayerData PlayerDataInstaller::Load() {
    try {
        return SaveExtension::Load(saveKey, PlayerData{});
    } catch (const engine::ContentError& error) {
        // A damaged record must not stop the game or vanish: keep its text aside, start afresh.
        engine::KeyValueStorage& storage = SaveExtension::Storage();
        try {
            storage.SetText(unreadableKey, storage.GetText(saveKey));
        } catch (const std::exception& failure) {
            engine::Log::Error(std::string("the unreadable player data cannot be kept aside: ") +
                               failure.what());
        }
        engine::Log::Error(std::string("the stored player data cannot be read (") + error.what() +
                           "); it was kept under \"" + unreadableKey + "\" and the defaults are used");
        return PlayerData{};
    } catch (const std::exception& error) {
        engine::Log::Error(std::string("the stored player data cannot be read (") + error.what() +
                           "); the defaults are used");
        return PlayerData{};
    }
}

void PlayerDataInstaller::Save() {
    SaveExtension::Save(data, saveKey);
}

void PlayerDataInstaller::OnApplicationPause(bool paused) {
    if (paused && loaded) Save();
}

void PlayerDataInstaller::OnApplicationQuit() {
    if (loaded) Save();
}

}  // namespace Veltrum
