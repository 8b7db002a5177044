/*
 * Plays a replay file in a headless game and compares the resulting summary with the recorded one.
 * RunReplay checks the file against the content, applies the balance, sets up the data folder and
 * stored records, and only then builds the game. ReplayInput drives the loop until the recorded
 * frames run out.
 */
#include "app/ReplayRun.h"

#include <unistd.h>

#include <ostream>

#include "app/BalanceSettings.h"
#include "app/HeadlessGame.h"
#include "app/ReplayInput.h"
#include "app/ReplaySession.h"
#include "app/SessionSummary.h"
#include "app/ToolInputs.h"
#include "engine/core/Engine.h"
#include "engine/core/Screen.h"
#include "engine/platform/DataFolder.h"
#include "framework/SaveExtension.h"

namespace fs = std::filesystem;

ReplayDataFolder::ReplayDataFolder(const fs::path& given) : _path(given) {
    if (_path.empty()) {
        _path = fs::temp_directory_path() / ("skirmish-replay-" + std::to_string(::getpid()));
        // Clears what an earlier process with the same id may have left, so the replay starts from
        // an empty folder.
        fs::remove_all(_path);
        _temporary = true;
    }
    PrepareDataFolder(_path);
    engine::DataFolder::Set(_path);
    Veltrum::SaveExtension::Reset();
}

ReplayDataFolder::~ReplayDataFolder() {
    Veltrum::SaveExtension::Reset();
    // The error code keeps remove_all from throwing out of the destructor. A folder given by the
    // caller is kept.
    std::error_code ignored;
    if (_temporary) fs::remove_all(_path, ignored);
}

std::optional<std::string> RunReplay(const ReplayRunOptions& options, std::ostream& out) {
    const Replay replay = ReadReplay(options.File);
    CheckReplayFits(replay, options.File, options.ContentDir);
    ApplyBalanceSettings(replay.Header.Balance);
    // Declared before the game and so destroyed after it: the folder outlasts the engine. The
    // replay, declared earlier still, outlives the input source that refers to it.
    const ReplayDataFolder data(options.DataDir);
    RestoreStoredRecords(replay.Header);
    HeadlessGame::Options game;
    game.Seed = replay.Header.Seed;
    game.DataDir = data.Path();
    game.ContentDir = options.ContentDir;
    game.AutoCloseAdverts = replay.Header.AutoCloseAdverts;
    HeadlessGame headless(game);
    ReplayInput& input = ReplayInput::Install(headless.GetEngine(), replay);
    auto summary = std::make_unique<SessionSummary>();
    SessionSummary& session = *summary;
    headless.GetEngine().AddModule(std::move(summary));
    headless.LoadScene("0");
    while (!input.Done()) {
        input.BeforeFrame();
        // The step is read before the frame runs, as the poll inside it moves the input to the
        // next frame.
        headless.StepBy(input.NextStep());
        // True after the first frame only, so the input mode is set once.
        if (input.FramesPlayed() == 1) ApplyInputMode(replay.Header.Touch);
    }
    headless.Quit();
    const engine::Json result = session.Finish();
    out << result.dump() << std::endl;
    return CompareWithRecording(replay, result);
}
