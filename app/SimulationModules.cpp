/*
 * Sets up the engine modules that do not depend on how the game is shown, and holds small helpers
 * for the cache folder and scene names. AddSimulationModules hands every module to the engine and
 * links scene loading to the navigation mesh through a listener. The engine owns the modules, and
 * the returned SceneManager reference is borrowed from it.
 */
#include "app/SimulationModules.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <memory>

#include "engine/animation/AnimationSystem.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/navigation/NavMeshBuildSettings.h"
#include "engine/navigation/NavMeshSystem.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/platform/LocalAdvertService.h"
#include "engine/scene/ContentFolder.h"
#include "engine/scene/SceneManager.h"

namespace {

constexpr const char* ADVERT_SETTINGS = "resources/LocalAdverts.json";

engine::LocalAdvertSettings AdvertSettings(bool headless) {
    engine::LocalAdvertSettings settings;
    try {
        // If reading or parsing throws, the assignment does not happen: the error is logged and
        // the run goes on with default settings.
        settings = engine::LocalAdvertSettings::FromJson(engine::ContentFolder::Read(ADVERT_SETTINGS));
    } catch (const std::exception& error) {
        engine::Log::Error(std::string("the local advert settings cannot be read: ") + error.what());
    }
    // Both must hold: a windowed run never closes adverts by itself, and a headless run does so
    // only if the settings have it on.
    settings.AutoClose = settings.AutoClose && headless;
    return settings;
}

}  // namespace

engine::SceneManager& AddSimulationModules(engine::Engine& engine, bool headless) {
    engine.AddModule(std::make_unique<engine::PhysicsWorld>());
    auto navigation = std::make_unique<engine::NavMeshSystem>();
    // The listener below needs the mesh after ownership has moved to the engine, so the plain
    // pointer is taken before the move.
    engine::NavMeshSystem* mesh = navigation.get();
    engine.AddModule(std::move(navigation));
    engine.AddModule(std::make_unique<engine::AnimationSystem>());
    engine.AddModule(std::make_unique<engine::LocalAdvertService>(AdvertSettings(headless)));
    auto scenes = std::make_unique<engine::SceneManager>(engine);
    engine::SceneManager& manager = *scenes;
    scenes->SceneLoaded.AddListener([mesh](engine::Scene& scene, const engine::Json& file) {
        if (file.contains("navigation")) {
            mesh->Build(scene, engine::NavMeshBuildSettings::FromJson(file["navigation"]));
        } else {
            // Without this, a scene with no navigation settings would keep the mesh of the scene
            // before it.
            mesh->Clear();
        }
    });
    engine.AddModule(std::move(scenes));
    return manager;
}

std::filesystem::path UserCacheFolder() {
    // A variable that is set but empty counts as not set. HOME=/home/u alone gives
    // /home/u/.cache/skirmish.
    const char* cache = std::getenv("XDG_CACHE_HOME");
    if (cache && *cache) return std::filesystem::path(cache) / "skirmish";
    const char* home = std::getenv("HOME");
    if (home && *home) return std::filesystem::path(home) / ".cache" / "skirmish";
    return {};
}

void LoadSceneByIndexOrPath(engine::SceneManager& scenes, const std::string& scene) {
    // Only digits make an index: "5" is one, while "-1", "scenes/5.json" and an empty name go on
    // as paths. The cast is needed because isdigit is undefined for negative char values.
    const bool isIndex = !scene.empty() && std::all_of(scene.begin(), scene.end(), [](char c) {
        return std::isdigit(static_cast<unsigned char>(c)) != 0;
    });
    if (isIndex) {
        // Throws std::out_of_range for digits that do not fit an int.
        scenes.LoadScene(std::stoi(scene));
    } else {
        scenes.LoadScene(scene);
    }
}
