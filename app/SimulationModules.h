#pragma once

#include <filesystem>
#include <string>

namespace engine {
class Engine;
class SceneManager;
}  // namespace engine

// The engine modules every way of running the game shares: scenes (with the navigation mesh built
// from each loaded scene's "navigation" settings), physics, navigation, animation and the local
// advert service. Headless runs add null audio and scripted input; the window adds its own input,
// sound and renderer. `headless` makes adverts close by themselves at their end.
engine::SceneManager& AddSimulationModules(engine::Engine& engine, bool headless);

// The user's folder for what the game keeps to save work on later runs ($XDG_CACHE_HOME, else
// ~/.cache, then the game's own folder); empty when neither is known.
std::filesystem::path UserCacheFolder();

// Asks for a scene named the way the tools take it: a build index ("5") or a content path
// ("scenes/arena.json").
void LoadSceneByIndexOrPath(engine::SceneManager& scenes, const std::string& scene);
