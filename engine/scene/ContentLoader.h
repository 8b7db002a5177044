#pragma once

#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/Json.h"
#include "engine/core/Ref.h"

namespace engine {

class Component;
class Engine;
class GameObject;
class Scene;

// Where the objects and components built from a scene file came from, for tools that edit the
// file: the entry of each object built from one (objects inside an instance come from the
// template and are not listed), the components an instance copied from its template, and the
// component entry that created or changed each component.
struct SceneEntries {
    struct Object {
        Ref<GameObject> Built;
        const Json* Entry;
        std::vector<Ref<Component>> FromTemplate;
    };
    struct Part {
        Ref<Component> Built;
        const Json* Entry;
    };
    std::vector<Object> Objects;
    std::vector<Part> Parts;
};

// Reads scene and template files into objects. A template file is read once into a template
// object (outside any scene, never run) that instances and {"template": path} fields share.
// Problems inside a file are logged as one error line each, naming the file, the object path and
// the field, and the piece is skipped; only a file that cannot be read at all throws.
class ContentLoader {
public:
    explicit ContentLoader(Engine& engine) : _engine(engine) {}
    ContentLoader(const ContentLoader&) = delete;
    ContentLoader& operator=(const ContentLoader&) = delete;

    Engine& GetEngine() const { return _engine; }

    // The template's root object, read on first use. Throws ContentError when the file cannot be
    // read or holds no usable object, and when a template would contain an instance of itself.
    GameObject* LoadTemplate(std::string_view path);
    // Reads the scene file's objects into `scene`, creating all of them before activating them in
    // file order. Returns the file. Throws ContentError when the file cannot be read.
    Json LoadScene(std::string_view path, Scene& scene);
    // Creates a parsed scene file's root objects outside any scene, with every field read and
    // nothing run yet. The caller places them in a scene or destroys them.
    // With `entries`, says which entry of `file` each object and component came from.
    std::vector<GameObject*> BuildScene(std::string_view path, const Json& file,
                                        SceneEntries* entries = nullptr);
    // The scene's name: the file's "name", or the file name without its extension.
    static std::string SceneName(std::string_view path, const Json& file);

    struct CachedTemplate {
        Ref<GameObject> Root;
        // The template's own file and those of the templates it instances.
        std::set<std::string> Files;
    };
    using TemplateCache = std::unordered_map<std::string, CachedTemplate>;

    // Templates made from any of `files` are read again on their next use; returns their paths.
    // Objects already copied from them, and fields that hold them, keep the old template.
    std::vector<std::string> ForgetTemplates(const std::set<std::string>& files);
    // What the cache holds now, to go back to with RestoreTemplates when a trial read fails;
    // templates read since are destroyed then.
    TemplateCache SavedTemplates() const { return _templates; }
    void RestoreTemplates(TemplateCache saved);

    // Logs one content error line.
    void Report(const std::string& line);
    int ErrorCount() const { return _errors; }

private:
    Engine& _engine;
    TemplateCache _templates;
    // Templates being read: null until their objects exist, so that their own fields can refer
    // to them while the fields are read.
    std::unordered_map<std::string, GameObject*> _loading;
    int _errors = 0;
};

}  // namespace engine
