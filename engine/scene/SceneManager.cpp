/*
 * Turns load requests into a running scene at the start of a frame. The two LoadScene overloads
 * only fill _request; BeginFrame polls the content watch, takes the request out and passes it to
 * Load. Load reads and parses the file before it unloads anything, then builds the objects, the
 * editable document and the list of files read. SceneLoaded is raised last, so its listeners find
 * all of that in place.
 */
#include "engine/scene/SceneManager.h"

#include <algorithm>
#include <filesystem>
#include <stdexcept>

#include "engine/core/ContentError.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/scene/ContentFolder.h"
#include "engine/scene/ContentReads.h"
#include "engine/scene/ContentWatch.h"

namespace engine {

SceneManager::SceneManager(Engine& engine) : _engine(engine), _loader(engine) {
    if (!engine.Settings().Scenes.empty()) LoadScene(0);
}

SceneManager::~SceneManager() = default;

ContentWatch& SceneManager::WatchContent() {
    if (!_watch) _watch = std::make_unique<ContentWatch>(*this);
    return *_watch;
}

SceneManager& SceneManager::Current() {
    auto* manager = Engine::Current().GetModule<SceneManager>();
    if (!manager) throw std::logic_error("the engine has no scene manager");
    return *manager;
}

void SceneManager::LoadScene(int buildIndex) {
    const std::vector<std::string>& scenes = _engine.Settings().Scenes;
    if (buildIndex < 0 || buildIndex >= static_cast<int>(scenes.size())) {
        throw std::out_of_range("no scene has the build index " + std::to_string(buildIndex) +
                                " (the build list has " + std::to_string(scenes.size()) + ")");
    }
    _request = Request{scenes[buildIndex], buildIndex};
}

void SceneManager::LoadScene(std::string path) {
    const std::vector<std::string>& scenes = _engine.Settings().Scenes;
    const auto listed = std::find(scenes.begin(), scenes.end(), path);
    // The match is by exact string: with the list {a, b}, "b" gives 1, while a path not listed, or
    // a listed one spelled differently, gives -1.
    const int buildIndex = listed == scenes.end() ? -1 : static_cast<int>(listed - scenes.begin());
    _request = Request{std::move(path), buildIndex};
}

void SceneManager::BeginFrame() {
    if (_watch) _watch->Poll(Time::UnscaledDeltaTime());
    if (!_request) return;
    const Request request = std::move(*_request);
    // Emptied before Load runs, so a request made while the scene is being built waits for the
    // next frame, and a load that throws is not tried again.
    _request.reset();
    try {
        Load(request);
    } catch (const std::exception& error) {
        _loader.Report(ContentFolder::Describe(request.Path) + ": the scene load failed: " + error.what());
    }
}

void SceneManager::Load(const Request& request) {
    // Has to exist before the first read: its paths become _loadedFiles once the build is done.
    const ContentReads::Recorder reads;
    std::string text;
    Json file;
    try {
        text = ContentFolder::ReadText(request.Path);
        file = ContentFolder::Parse(request.Path, text);
    } catch (const ContentError& error) {
        // The scenes that are loaded stay: a broken file must not leave the game with nothing.
        _loader.Report(std::string(error.what()) + " (scene load skipped)");
        return;
    }
    const Scene* survivors = &_engine.SurvivorScene();
    std::vector<Scene*> old;
    for (const auto& scene : _engine.Scenes()) {
        // Collected first, so that Scenes() is not being walked while UnloadScene runs.
        if (scene.get() != survivors) old.push_back(scene.get());
    }
    for (Scene* scene : old) _engine.UnloadScene(*scene);
    Scene& scene = _engine.CreateScene(ContentLoader::SceneName(request.Path, file), request.BuildIndex);
    _engine.SetActiveScene(scene);
    // The old document describes objects that have just been unloaded. Dropping it before the
    // build means Document() is null, not stale, if BuildScene throws.
    _document.reset();
    SceneEntries entries;
    _engine.PlaceInScene(_loader.BuildScene(request.Path, file, &entries), scene);
    _document = std::make_unique<SceneDocument>(_loader, request.Path, std::move(text), file, entries);
    _loaded =
        Request{std::filesystem::path(request.Path).lexically_normal().generic_string(), request.BuildIndex};
    _loadedFiles = reads.Paths();
    SceneLoaded.Raise(scene, file);
}

}  // namespace engine
