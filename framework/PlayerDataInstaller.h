#pragma once

#include "framework/Installer.h"
#include "framework/PlayerData.h"

namespace Veltrum {

// Loads the player data from storage (or starts with the defaults), offers it for injection and
// writes it back whenever the bootstrap asks for a save, when the application goes to the
// background, and when it quits.
class PlayerDataInstaller : public Installer {
public:
    static constexpr const char* saveKey = "saveKey";
    // Where an unreadable stored record is kept so that nothing is lost.
    static constexpr const char* unreadableKey = "saveKey.unreadable";

    int Order() const override { return 2; }
    void Process() override;
    PlayerData Load();
    void Save();

    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override;

    bool isTesting = false;
    PlayerData testData;

private:
    PlayerData data;
    bool loaded = false;
};

}  // namespace Veltrum
