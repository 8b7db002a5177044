/*
 * Loads the player data at start-up, corrects values outside their ranges and offers the result to
 * the systems as a writable object. When reading fails, the error is logged and defaults take its
 * place, so start-up goes on. The same object is written back on the bootstrap's save event, on
 * pause and on quit, which means changes made by systems are what gets stored.
 */
#include "framework/PlayerDataInstaller.h"

#include "engine/core/ContentError.h"
#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "framework/Bootstrap.h"
#include "framework/SaveExtension.h"

namespace Veltrum {

namespace {

// A stored record may have been written by hand: a member outside what it can mean is brought to
// its nearest meaningful value, with one warning naming it.
template <class T>
void KeepAtLeast(T& member, T lowest, const char* name) {
    // Not-a-number fails this comparison as well, so such a Volume becomes 0.
    if (member >= lowest) return;
    engine::Log::Warning(engine::Format("the stored record \"{0}\": {1}: {2} is below {3}; {3} is used",
                                        PlayerDataInstaller::saveKey, name, member, lowest));
    member = lowest;
}

// No scale (zero, negative, not a number) would draw nothing at all: full scale is used instead.
void KeepRenderScale(float& scale) {
    const char* problem = nullptr;
    float used = scale;
    // Written as a negation because not-a-number fails every ordered comparison; with scale <= 0
    // it would slip through all three branches.
    if (!(scale > 0.0f)) {
        problem = "is no share of the screen";
        used = 1.0f;
    } else if (scale > 1.0f) {
        problem = "is above 1";
        used = 1.0f;
    } else if (scale < PlayerData::LOWEST_RENDER_SCALE) {
        // A stored 0.3 is raised to 0.5 here, while 0.5 itself passes unchanged.
        problem = "is below the lowest scale";
        used = PlayerData::LOWEST_RENDER_SCALE;
    }
    if (!problem) return;
    engine::Log::Warning(engine::Format("the stored record \"{0}\": RenderScale: {1} {2}; {3} is used",
                                        PlayerDataInstaller::saveKey, scale, problem, used));
    scale = used;
}

void KeepInRange(PlayerData& data) {
    KeepAtLeast(data.MatchId, 1, "MatchId");
    KeepAtLeast(data.HighestStreak, 0, "HighestStreak");
    KeepAtLeast(data.Volume, 0.0f, "Volume");
    if (data.Volume > 1.0f) {
        engine::Log::Warning(engine::Format("the stored record \"{0}\": Volume: {1} is above 1; 1 is used",
                                            PlayerDataInstaller::saveKey, data.Volume));
        data.Volume = 1.0f;
    }
    KeepRenderScale(data.RenderScale);
}

}  // namespace

void PlayerDataInstaller::Process() {
    data = Load();
    // Set only after Load has returned, as it permits the pause and quit handlers to write.
    loaded = true;
    Bootstrap& bootstrap = *Bootstrap::Instance();
    // Systems receive a pointer to this member, not a copy, so the installer must outlive their
    // use of it. The false flag lets non-const fields take it.
    bootstrap.itemsToInject.push_back({&data, false});
    bootstrap.SaveEvent.AddListener(this, &PlayerDataInstaller::Save);
}

PlayerData PlayerDataInstaller::Load() {
    try {
        PlayerData loaded = SaveExtension::Load(saveKey, PlayerData{});
        KeepInRange(loaded);
        return loaded;
    } catch (const engine::ContentError& error) {
        // A damaged record must not stop the game or vanish: keep its text aside, start afresh.
        engine::KeyValueStorage& storage = SaveExtension::Storage();
        // Has its own try because the handler below does not cover exceptions thrown inside this
        // one; a failed copy would otherwise leave Load without returning the defaults.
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
        // Reached for failures other than ContentError; no copy of the record is attempted here.
        engine::Log::Error(std::string("the stored player data cannot be read (") + error.what() +
                           "); the defaults are used");
        return PlayerData{};
    }
}

void PlayerDataInstaller::Save() {
    SaveExtension::Save(data, saveKey);
}

void PlayerDataInstaller::OnApplicationPause(bool paused) {
    // A pause can arrive before Process has run; saving then would replace the stored record with
    // the defaults still in data. Resuming does not save.
    if (paused && loaded) Save();
}

void PlayerDataInstaller::OnApplicationQuit() {
    // The same guard as for pausing: nothing is written unless Process has loaded the data.
    if (loaded) Save();
}

}  // namespace Veltrum
