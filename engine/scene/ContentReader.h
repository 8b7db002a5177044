#pragma once

#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/Json.h"
#include "engine/core/Ref.h"
#include "engine/core/ValueContext.h"

namespace engine {

class Component;
class ContentLoader;
struct SceneEntries;
class GameObject;
class Transform;

// Reads the object entries of one content file in two passes: Build creates every object and
// component (and copies the templates of instance entries), then ReadFields fills the field
// values, so that references may name objects that come later in the file. Every problem is
// reported through the loader and skipped.
class ContentReader final : public ValueContext {
public:
    ContentReader(ContentLoader& loader, std::string path);

    // Creates the entry below `parent` (a template) or as a new root outside any scene; null when
    // the entry cannot be used at all. The entry must outlive ReadFields.
    GameObject* Build(const Json& entry, Transform* parent, const std::string& parentPath);
    void ReadFields();
    // Notes in `entries` where each object and component built from now on came from.
    void RecordEntries(SceneEntries* entries) { _entries = entries; }

    Object* ResolveReference(const Json& value) override;
    Object* ResolveTemplate(std::string_view path) override;
    std::shared_ptr<const Asset> ResolveAsset(std::string_view id) override;

private:
    struct PendingFields {
        Ref<engine::Component> Component;
        const Json* Values;
        std::string ObjectPath;
    };

    GameObject* BuildObject(const Json& entry, Transform* parent, const std::string& parentPath);
    GameObject* BuildInstance(const Json& entry, Transform* parent, const std::string& parentPath);
    void BuildContents(GameObject& object, const Json& entry, const std::string& path, bool merge);
    void CheckMembers(const Json& entry, std::initializer_list<std::string_view> allowed,
                      const std::string& path);
    void Remember(GameObject& object, const Json& entry, const std::string& path);
    void ApplySettings(GameObject& object, const Json& entry, const std::string& path);
    void ApplyTransform(Transform& transform, const Json& value) const;
    void AddComponent(GameObject& object, const Json& values, const std::string& path, bool merge);
    void ReadComponent(const PendingFields& pending);
    void Error(const std::string& objectPath, const std::string& what);

    ContentLoader& _loader;
    std::string _path;
    std::unordered_map<std::string, Ref<GameObject>> _ids;
    std::vector<PendingFields> _pending;
    SceneEntries* _entries = nullptr;
};

}  // namespace engine
