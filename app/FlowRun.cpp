/*
 * Sets up a headless game, plays its matches through the menu and shuts it down again. Saved state
 * is reset before the game is built and again at the end, so runs in one process start alike. A
 * recorder and its summary module, when asked for, are in place before the first scene loads. Each
 * step runs one game frame and then lets the idle watch observe it.
 */
#include "app/FlowRun.h"

#include <memory>
#include <ostream>

#include "app/BotIdleWatch.h"
#include "app/FlowPlayer.h"
#include "app/HeadlessGame.h"
#include "app/ReplayRecorder.h"
#include "app/ReplaySession.h"
#include "app/SessionSummary.h"
#include "engine/core/Engine.h"
#include "engine/core/Screen.h"
#include "engine/input/AutopilotInput.h"
#include "framework/SaveExtension.h"
#include "player/PlayerAutopilot.h"

std::optional<std::string> RunMatchFlow(const FlowRunOptions& options, std::ostream& out) {
    HeadlessGame::Options game;
    game.Seed = options.Seed;
    game.DataDir = options.DataDir;
    game.ContentDir = options.ContentDir;
    game.Autopilot = options.Autopilot;
    game.NavMeshCacheDir = options.NavMeshCacheDir;
    Veltrum::SaveExtension::Reset();
    HeadlessGame headless(game);
    // The screens lay out on a 1280 x 720 screen, where the pointer presses their buttons.
    engine::Screen::SetSize(1280, 720);
    ReplayRecorder* recorder = nullptr;
    SessionSummary* session = nullptr;
    if (!options.Record.empty()) {
        // The two flags say that adverts close by themselves and that touch mode is off.
        const ReplayHeader header =
            RecordingHeader(options.Seed, options.ContentDir, true, false, options.Balance);
        recorder = &ReplayRecorder::Install(headless.GetEngine(), options.Record, header);
        auto summary = std::make_unique<SessionSummary>();
        // The engine takes ownership of the module on the next line, so a plain pointer is kept
        // for the final summary.
        session = summary.get();
        headless.GetEngine().AddModule(std::move(summary));
    }
    headless.LoadScene("0");
    // The pilot stays idle outside play, so the screens' buttons are pressed by the flow alone.
    if (options.Autopilot) headless.Autopilot()->SetPilot(std::make_unique<PlayerAutopilot>());
    BotIdleWatch idle;
    FlowPlayer player(
        [&headless, &idle] {
            headless.Step();
            idle.Observe();
        },
        headless.Input(), headless.FrameTime());
    MatchFlow flow(player, options.Flow);
    const bool played = flow.Run([&out, &idle](const engine::Json& summary) {
        engine::Json line = summary;
        line["botIdle"] = idle.Summary();
        // Starts a fresh watch, so that one match's idle figures do not run into the next.
        idle = BotIdleWatch();
        out << line.dump() << std::endl;
    });
    headless.Quit();
    // Reached when the flow failed as well, so the recording still gets its end.
    if (recorder) recorder->Finish(session->Finish());
    Veltrum::SaveExtension::Reset();
    if (played) return std::nullopt;
    return flow.Problem();
}
