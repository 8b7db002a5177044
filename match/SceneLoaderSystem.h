#pragma once

#include <memory>

#include "framework/GameSystemWithScreen.h"
#include "match/MenuUIScreen.h"

namespace engine {
class Registry;
}
namespace Veltrum {
class GameBalance;
}

// Keeps the framework's objects alive across scene loads, hands the balance record to the game
// data, and loads the scene the game data names.
class SceneLoaderSystem : public Veltrum::GameSystemWithScreen<MenuUIScreen> {
public:
    void Awake() override;
    void OnInit() override;

    // Loads CurrentSceneId in place of the loaded scenes at the next frame and lets time and
    // sound run again. Returns false, with one logged error, when the build list has no such
    // scene; nothing changes then.
    bool LoadScene();
    void ReloadScene();

    MenuUIScreen* MenuScreen() const { return screen.Get(); }

private:
    friend void RegisterMatchComponents(engine::Registry& registry);

    std::shared_ptr<const Veltrum::GameBalance> _config;
};
