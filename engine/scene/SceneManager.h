#pragma once

#include <memory>
#include <optional>
#include <set>
#include <string>

#include "engine/core/EngineModule.h"
#include "engine/core/Event.h"
#include "engine/core/Json.h"
#include "engine/scene/ContentLoader.h"
#include "engine/scene/SceneDocument.h"

namespace engine {

class ContentWatch;
class Engine;
class Scene;

// Loads scenes from the project's build list. A load asked for during a frame takes effect at
// the start of the next one: the loaded scenes are replaced (objects marked to survive scene
// loads stay, routines and all), and the new scene's objects are created in file order with all
// their Awake and OnEnable before any Start. The application starts with build index 0.
class SceneManager final : public EngineModule {
public:
    // Asks for build index 0 when the project's build list has scenes.
    explicit SceneManager(Engine& engine);
    ~SceneManager() override;

    // The scene manager of the current engine; throws when it has none.
    static SceneManager& Current();

    // Throws std::out_of_range for an index outside the build list. The last request of a frame
    // wins.
    void LoadScene(int buildIndex);
    // A scene file by content path; its build index is its place in the build list, or -1.
    void LoadScene(std::string path);
    bool LoadPending() const { return _request.has_value(); }

    ContentLoader& Loader() { return _loader; }
    // The file of the scene loaded last, kept for editing it while it runs; null before the first
    // load and after a failed one.
    SceneDocument* Document() { return _document.get(); }

    // The scene loaded last, and every content file it was built from (its own, its templates',
    // its assets'), cached or read anew.
    bool HasLoaded() const { return _loaded.has_value(); }
    const std::string& LoadedPath() const { return _loaded->Path; }
    int LoadedBuildIndex() const { return _loaded->BuildIndex; }
    const std::set<std::string>& LoadedFiles() const { return _loadedFiles; }

    // From now on, content files read are watched and their changes applied at frame starts,
    // before a requested load takes effect (see ContentWatch). Calling it again returns the same
    // watch.
    ContentWatch& WatchContent();

    // Raised after a loaded scene's objects have been created and activated and before any of
    // them starts, with the scene and its file (navigation builds its mesh from it here).
    Event<Scene&, const Json&> SceneLoaded;

    void BeginFrame() override;

private:
    struct Request {
        std::string Path;
        int BuildIndex;
    };

    void Load(const Request& request);

    Engine& _engine;
    ContentLoader _loader;
    std::optional<Request> _request;
    std::optional<Request> _loaded;
    std::set<std::string> _loadedFiles;
    std::unique_ptr<ContentWatch> _watch;
    std::unique_ptr<SceneDocument> _document;
};

}  // namespace engine
