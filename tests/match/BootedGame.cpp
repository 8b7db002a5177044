/*
 * Boots a headless game on a data folder of its own and takes both down again. The constructor
 * resets the saves, builds the game, loads build index 0 and steps frames until the menu is ready
 * or ten seconds have passed.
 */
#include "tests/match/BootedGame.h"

#include <unistd.h>

#include <atomic>
#include <string>

#include "engine/core/Screen.h"
#include "engine/platform/LocalAnalytics.h"
#include "framework/Bootstrap.h"
#include "framework/SaveExtension.h"

namespace engine {

namespace {

// The process id keeps parallel test runs apart and the counter keeps games within one run apart;
// leftovers under the same name are cleared.
std::filesystem::path FreshFolder() {
    static std::atomic<int> counter = 0;
    auto folder = std::filesystem::temp_directory_path() /
                  ("booted-game-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    return folder;
}

}  // namespace

BootedGame::BootedGame(uint64_t seed, const std::filesystem::path& content,
                       const std::function<void(HeadlessGame&)>& beforeBoot)
    : _data(FreshFolder()) {
    HeadlessGame::Options options;
    options.Seed = seed;
    options.DataDir = _data;
    options.ContentDir = content;
    Veltrum::SaveExtension::Reset();
    _game = std::make_unique<HeadlessGame>(options);
    Screen::SetSize(1280, 720);
    if (beforeBoot) beforeBoot(*_game);
    _game->LoadScene("0");
    _flow = std::make_unique<FlowPlayer>([this] { _game->Step(); }, _game->Input(), _game->FrameTime());
    // Running out of time raises no error here, so tests have to check MenuReady() themselves.
    _menuReady = _flow->StepUntil(&FlowPlayer::MenuReady, 10.0);
}

BootedGame::~BootedGame() {
    // Quitting needs the game still alive. The flow player goes next, because its step callback
    // uses `_game`.
    _game->Quit();
    _flow.reset();
    _game.reset();
    Veltrum::SaveExtension::Reset();
    std::filesystem::remove_all(_data);
}

Veltrum::Bootstrap& BootedGame::Framework() {
    return *Veltrum::Bootstrap::Instance();
}

Veltrum::GameData& BootedGame::Data() {
    return *Framework().GetGameData();
}

Veltrum::PlayerData& BootedGame::Player() {
    return *Framework().GetPlayerData();
}

std::vector<std::string> BootedGame::Events() const {
    std::vector<std::string> names;
    for (const AnalyticsEvent& event : LocalAnalytics::ReadAll(_data)) names.push_back(event.Name);
    return names;
}

}  // namespace engine
