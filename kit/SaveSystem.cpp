/*
 * Loads the kit's record through Initialize into Data. Data ends up as the stored record, or as
 * defaults that are written back at once when there is no record or it cannot be read.
 */
#include "kit/SaveSystem.h"

#include <string>

#include "engine/core/ContentError.h"
#include "engine/core/Log.h"
#include "engine/platform/KeyValueStorage.h"
#include "framework/SaveExtension.h"
#include "kit/Constants.h"

namespace Tessivar {

void SaveSystem::Initialize() {
    _instance = this;
    LoadData();
}

void SaveSystem::LoadData() {
    engine::KeyValueStorage& storage = Veltrum::SaveExtension::Storage();
    if (!storage.HasKey(Constants::DATA_KEY)) {
        Data = PlayerData{};
        SaveData();
        return;
    }
    try {
        Data = Veltrum::SaveExtension::Load(Constants::DATA_KEY, PlayerData{});
    } catch (const engine::ContentError& error) {
        // Only a ContentError leads here; other exceptions leave LoadData.
        StartAfresh(error.what());
    }
}

// A damaged record must neither stop the kit nor vanish: its text is kept aside and the kit
// starts from its defaults.
void SaveSystem::StartAfresh(const char* reason) {
    engine::KeyValueStorage& storage = Veltrum::SaveExtension::Storage();
    // Has to come before SaveData, which writes the defaults under the same key and would replace
    // the damaged text before it was copied.
    storage.SetText(UNREADABLE_KEY, storage.GetText(Constants::DATA_KEY));
    engine::Log::Error(std::string("the kit's stored record cannot be read (") + reason +
                       "); it was kept under \"" + UNREADABLE_KEY + "\" and the defaults are used");
    Data = PlayerData{};
    SaveData();
}

void SaveSystem::SaveData() const {
    Veltrum::SaveExtension::Save(Data, Constants::DATA_KEY);
}

}  // namespace Tessivar
