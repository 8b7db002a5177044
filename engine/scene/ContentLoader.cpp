/*
 * Builds templates and scenes from JSON content. Both go through a ContentReader in two steps,
 * first the objects and then their fields, so that fields are read once the objects exist.
 * Templates are cached under a normalized path with the files they were made from, and a second
 * map tracks those still being read. A template that cannot be made throws, while faults in a
 * scene's outer structure are reported and counted.
 */
#include "engine/scene/ContentLoader.h"

#include <algorithm>
#include <filesystem>

#include "engine/core/ContentError.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/scene/ContentFolder.h"
#include "engine/scene/ContentReader.h"
#include "engine/scene/ContentReads.h"

namespace engine {

namespace {
std::string Key(std::string_view path) {
    // Called for its exceptions alone; the key stays relative. "templates/./a.json" and
    // "templates/a.json" share one key.
    ContentFolder::Resolve(path);
    return std::filesystem::path(path).lexically_normal().generic_string();
}

// Forgets a template that is being read, whichever way the reading ends.
class LoadingMark {
public:
    // Keeps a reference to `key`, so the string must outlive the mark. The null entry means that
    // the root is not built yet.
    LoadingMark(std::unordered_map<std::string, GameObject*>& loading, const std::string& key)
        : _loading(loading), _key(key) {
        _loading[_key] = nullptr;
    }
    ~LoadingMark() { _loading.erase(_key); }
    LoadingMark(const LoadingMark&) = delete;
    LoadingMark& operator=(const LoadingMark&) = delete;

private:
    std::unordered_map<std::string, GameObject*>& _loading;
    const std::string& _key;
};
}  // namespace

void ContentLoader::Report(const std::string& line) {
    ++_errors;
    Log::Error(line);
}

GameObject* ContentLoader::LoadTemplate(std::string_view path) {
    const std::string key = Key(path);
    if (const auto cached = _templates.find(key); cached != _templates.end()) {
        // The cache does not keep a root alive for certain: one destroyed meanwhile gives null,
        // and the template is then read again.
        if (GameObject* root = cached->second.Root.Get()) {
            ContentReads::Note(cached->second.Files);
            return root;
        }
        _templates.erase(cached);
    }
    if (const auto loading = _loading.find(key); loading != _loading.end()) {
        // The root exists and its fields are being read, so a reference back to the template can
        // be answered. A null root instead means the template was met while building its own
        // objects, which would never end.
        if (loading->second) return loading->second;
        throw ContentError(ContentFolder::Describe(key) + " contains an instance of itself");
    }
    // Starts ahead of the read so that the template's own file is among its recorded files.
    const ContentReads::Recorder reads;
    const Json file = ContentFolder::Read(key);
    GameObject* root = nullptr;
    {
        const LoadingMark mark(_loading, key);
        ContentReader reader(*this, key);
        root = reader.Build(file, nullptr, "");
        if (!root) throw ContentError(ContentFolder::Describe(key) + " holds no usable object");
        // Has to be set before ReadFields, or fields that lead back to this template would be
        // refused as an instance of itself.
        _loading[key] = root;
        reader.ReadFields();
    }
    // Stored after the fields are read, so a template that throws halfway is not cached.
    _templates[key] = CachedTemplate{Ref<GameObject>(root), reads.Paths()};
    return root;
}

std::vector<std::string> ContentLoader::ForgetTemplates(const std::set<std::string>& files) {
    std::vector<std::string> forgotten;
    for (auto it = _templates.begin(); it != _templates.end();) {
        const std::set<std::string>& made = it->second.Files;
        const bool stale = std::any_of(files.begin(), files.end(),
                                       [&](const std::string& file) { return made.count(file) > 0; });
        if (stale) {
            forgotten.push_back(it->first);
            // Erasing returns the next entry, which is why the loop advances by itself only in the
            // other branch.
            it = _templates.erase(it);
        } else {
            ++it;
        }
    }
    return forgotten;
}

void ContentLoader::RestoreTemplates(TemplateCache saved) {
    for (const auto& [key, cached] : _templates) {
        const auto kept = saved.find(key);
        GameObject* root = cached.Root.Get();
        // Destroys roots made since the cache was saved. Roots are compared as well as keys,
        // because a template read again has the same key but a new root. This must precede the
        // assignment, which drops the last record of them.
        if (root && (kept == saved.end() || kept->second.Root.Get() != root)) _engine.DestroyImmediate(root);
    }
    _templates = std::move(saved);
}

Json ContentLoader::LoadScene(std::string_view path, Scene& scene) {
    Json file = ContentFolder::Read(path);
    _engine.PlaceInScene(BuildScene(path, file), scene);
    return file;
}

std::vector<GameObject*> ContentLoader::BuildScene(std::string_view path, const Json& file,
                                                   SceneEntries* entries) {
    const std::string key = Key(path);
    const std::string where = ContentFolder::Describe(key);
    if (!file.is_object()) {
        Report(where + ": a scene file is an object with an \"objects\" list");
        return {};
    }
    for (const auto& [name, value] : file.items()) {
        // Faults among these members are reported without stopping the build.
        if (name != "name" && name != "objects" && name != "navigation") {
            Report(where + ": unknown member \"" + name + "\"");
        } else if (name == "name" && !value.is_string()) {
            Report(where + ": name: expected text, got " + value.dump());
        }
    }
    std::vector<GameObject*> roots;
    // A scene without the list is simply empty; a list of the wrong type is an error.
    if (!file.contains("objects")) return roots;
    const Json& objects = file["objects"];
    if (!objects.is_array()) {
        Report(where + ": objects: expected a list, got " + objects.dump());
        return roots;
    }
    ContentReader reader(*this, key);
    reader.RecordEntries(entries);
    for (const Json& entry : objects) {
        // An entry that yields no root is left out and the rest still load.
        if (GameObject* root = reader.Build(entry, nullptr, "")) roots.push_back(root);
    }
    // Runs once, after the whole list is built, so a field can name an object that comes later in
    // it.
    reader.ReadFields();
    return roots;
}

std::string ContentLoader::SceneName(std::string_view path, const Json& file) {
    // A missing or non-text name falls back to the file's: "scenes/arena.json" becomes "arena".
    if (file.is_object() && file.contains("name") && file["name"].is_string())
        return file["name"].get<std::string>();
    return std::filesystem::path(path).stem().string();
}

}  // namespace engine
