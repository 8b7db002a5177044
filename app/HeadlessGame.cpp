/*
 * Prepares an engine that runs undrawn and unheard, and advances it one frame at a time as callers
 * ask. The constructor sets the shared random seed, the content and data folders and the
 * registered types before the engine exists, then loads the project into it and adds the modules.
 * Callers then request a scene and step, each step counting towards the frame total.
 */
#include "app/HeadlessGame.h"

#include "app/ContentTypes.h"
#include "app/SimulationModules.h"
#include "engine/animation/AnimationSystem.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/core/Random.h"
#include "engine/core/Registry.h"
#include "engine/input/AutopilotInput.h"
#include "engine/input/ScriptedInput.h"
#include "engine/navigation/NavMeshSystem.h"
#include "engine/platform/DataFolder.h"
#include "engine/scene/ContentFolder.h"
#include "engine/scene/ProjectLoader.h"
#include "engine/scene/SceneManager.h"

HeadlessGame::HeadlessGame(const Options& options) : _frameTime(options.FrameTime) {
    engine::Random::Shared().Seed(options.Seed);
    engine::ContentFolder::Set(options.ContentDir);
    if (!options.DataDir.empty()) engine::DataFolder::Set(options.DataDir);
    RegisterContentTypes(engine::Registry::Instance());
    _engine = std::make_unique<engine::Engine>();
    _projectErrors = engine::ProjectLoader::Load(*_engine);
    AddModules(options);
}

HeadlessGame::~HeadlessGame() = default;

void HeadlessGame::AddModules(const Options& options) {
    AddSimulationModules(*_engine, options.AutoCloseAdverts);
    // Nothing draws here.
    _engine->SetDrawing(false);
    // GetModule's results are used directly here, so the animation and navigation modules have to
    // be in the engine before these settings are applied.
    _engine->GetModule<engine::AnimationSystem>()->SetPosesDrawn(false);
    _engine->GetModule<engine::NavMeshSystem>()->SetCacheFolder(options.NavMeshCacheDir);
    _engine->AddModule(engine::AudioSystem::CreateUnheard());
    if (options.Autopilot) {
        // Either branch fills _input, so Input() works in both modes; _autopilot stays null
        // without the option.
        _autopilot = &engine::AutopilotInput::Install(*_engine, options.Seed);
        _input = &_autopilot->Hands();
    } else {
        _input = &engine::ScriptedInput::Install(*_engine);
    }
}

void HeadlessGame::LoadScene(const std::string& scene) {
    LoadSceneByIndexOrPath(*_engine->GetModule<engine::SceneManager>(), scene);
}

void HeadlessGame::Step(int frames) {
    for (int i = 0; i < frames; ++i) {
        _engine->Tick(_frameTime);
        ++_frames;
    }
}

void HeadlessGame::StepBy(float frameTime) {
    _engine->Tick(frameTime);
    ++_frames;
}

void HeadlessGame::Quit() {
    _engine->SendApplicationQuit();
}
