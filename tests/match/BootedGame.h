#pragma once

#include <filesystem>
#include <functional>
#include <memory>

#include "app/FlowPlayer.h"
#include "app/HeadlessGame.h"
#include "engine/core/LogCapture.h"

namespace Veltrum {
class Bootstrap;
class GameData;
class PlayerData;
}  // namespace Veltrum

namespace engine {

// The game booted headless at build index 0 on a 1280 x 720 screen, with a fresh data folder,
// stepped until the menu's map chooser waits; `Flow()` presses its buttons.
class BootedGame {
public:
    // `content` replaces the repository's content folder (for broken copies); `beforeBoot` sets
    // the game up further before build index 0 loads.
    explicit BootedGame(uint64_t seed = 7, const std::filesystem::path& content = "content",
                        const std::function<void(HeadlessGame&)>& beforeBoot = nullptr);
    ~BootedGame();

    HeadlessGame& Game() { return *_game; }
    FlowPlayer& Flow() { return *_flow; }
    LogCapture& Logs() { return _logs; }
    const std::filesystem::path& DataFolder() const { return _data; }
    bool MenuReady() const { return _menuReady; }

    static Veltrum::Bootstrap& Framework();
    static Veltrum::GameData& Data();
    static Veltrum::PlayerData& Player();
    // The analytics events stored so far, oldest first.
    std::vector<std::string> Events() const;

private:
    LogCapture _logs;
    std::filesystem::path _data;
    std::unique_ptr<HeadlessGame> _game;
    std::unique_ptr<FlowPlayer> _flow;
    bool _menuReady = false;
};

}  // namespace engine
