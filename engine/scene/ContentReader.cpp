/*
 * Turns parsed JSON entries into objects. Building walks the entries depth first: it creates an
 * object or copies a template, remembers its id, applies its settings, and only queues the
 * component values it meets. ReadFields must follow once the roots are built, since fields call
 * back into the Resolve methods, which look ids up in the map that building filled. Helpers throw
 * ContentError, which is caught around the smallest piece that can be skipped. The queue points
 * into the caller's JSON, so that must stay alive and unmoved.
 */
#include "engine/scene/ContentReader.h"

#include <algorithm>

#include "engine/core/Behaviour.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/core/ValueTraits.h"
#include "engine/scene/Assets.h"
#include "engine/scene/ContentFolder.h"
#include "engine/scene/ContentLoader.h"

namespace engine {

namespace {
// The dumped JSON text is the key, so a number and a text never collide: 7 gives the key 7, while
// "7" keeps its quotes. A reference must therefore write the id in the same kind as the object
// does. 1.0 is refused, being a floating-point number.
std::string IdKey(const Json& id) {
    if (!id.is_number_integer() && !id.is_string()) {
        throw ContentError("an id is a whole number or text, got " + id.dump());
    }
    return id.dump();
}

std::string ChildPath(const std::string& parentPath, const std::string& name) {
    return parentPath.empty() ? name : parentPath + "/" + name;
}

int ReadLayer(const Json& value, const ProjectSettings& settings) {
    if (value.is_string()) {
        const int layer = settings.LayerByName(value.get_ref<const std::string&>());
        if (layer < 0) throw ContentError("no layer is named \"" + value.get<std::string>() + "\"");
        return layer;
    }
    // Kept as a long long until the range check: 4294967296 cast to int first could become 0 and
    // pass.
    const long long layer = detail::ReadInteger(value);
    if (layer < 0 || layer > 31) throw ContentError("layer " + std::to_string(layer) + " is not in 0..31");
    return static_cast<int>(layer);
}

const ComponentType& FindComponentType(const Json& name) {
    const std::string& typeName = detail::ReadString(name);
    const ComponentType* type = Registry::Instance().FindComponent(typeName);
    if (!type) throw ContentError("unknown component type \"" + typeName + "\"");
    return *type;
}
}  // namespace

ContentReader::ContentReader(ContentLoader& loader, std::string path)
    : _loader(loader), _path(std::move(path)) {}

void ContentReader::Error(const std::string& objectPath, const std::string& what) {
    const std::string where = ContentFolder::Describe(_path);
    _loader.Report(objectPath.empty() ? where + ": " + what : where + ": " + objectPath + ": " + what);
}

GameObject* ContentReader::Build(const Json& entry, Transform* parent, const std::string& parentPath) {
    if (!entry.is_object()) {
        Error(parentPath, "an object entry must be a JSON object, got " + entry.dump());
        return nullptr;
    }
    return entry.contains("instance") ? BuildInstance(entry, parent, parentPath)
                                      : BuildObject(entry, parent, parentPath);
}

GameObject* ContentReader::BuildObject(const Json& entry, Transform* parent, const std::string& parentPath) {
    // A bad name leaves this default in place and the object is still built; the error then shows
    // a path such as Root/GameObject.
    std::string name = "GameObject";
    if (entry.contains("name")) {
        try {
            name = detail::ReadString(entry["name"]);
        } catch (const ContentError& error) {
            Error(ChildPath(parentPath, name), std::string("name: ") + error.what());
        }
    }
    Engine& engine = _loader.GetEngine();
    GameObject* object = parent ? engine.CreateObject(name, parent, nullptr) : engine.CreateTemplate(name);
    const std::string path = ChildPath(parentPath, name);
    CheckMembers(entry, {"id", "name", "tag", "layer", "active", "transform", "components", "children"},
                 path);
    if (_entries) _entries->Objects.push_back({Ref<GameObject>(object), &entry, {}});
    BuildContents(*object, entry, path, false);
    return object;
}

// Copies the template first and then lays the entry over it, so whatever the entry leaves out
// keeps the template's value. If the template cannot be loaded, the whole entry is dropped,
// children included.
GameObject* ContentReader::BuildInstance(const Json& entry, Transform* parent,
                                         const std::string& parentPath) {
    GameObject* source = nullptr;
    try {
        source = _loader.LoadTemplate(detail::ReadString(entry["instance"]));
    } catch (const ContentError& error) {
        // The name is wanted only for the error text. Reading a number as text would throw from
        // inside this handler, so anything but text shows as (instance).
        const bool named = entry.contains("name") && entry["name"].is_string();
        Error(ChildPath(parentPath, named ? entry["name"].get<std::string>() : "(instance)"),
              std::string("instance: ") + error.what());
        return nullptr;
    }
    GameObject* object = _loader.GetEngine().CopyTemplate(*source, parent);
    if (entry.contains("name")) {
        try {
            object->SetName(detail::ReadString(entry["name"]));
        } catch (const ContentError& error) {
            Error(ChildPath(parentPath, object->GetName()), std::string("name: ") + error.what());
        }
    }
    // Taken after renaming, so later errors show the final name: the entry's, or the template's
    // when the entry gives none or a bad one.
    const std::string path = ChildPath(parentPath, object->GetName());
    CheckMembers(entry,
                 {"instance", "id", "name", "tag", "layer", "active", "transform", "components", "children"},
                 path);
    if (_entries) {
        SceneEntries::Object built{Ref<GameObject>(object), &entry, {}};
        // Listed before BuildContents can add components of the entry's own, which would otherwise
        // pass for copied ones.
        for (const auto& component : object->Components()) {
            if (component.get() != object->GetTransform()) built.FromTemplate.emplace_back(component.get());
        }
        _entries->Objects.push_back(std::move(built));
    }
    BuildContents(*object, entry, path, true);
    return object;
}

void ContentReader::BuildContents(GameObject& object, const Json& entry, const std::string& path,
                                  bool merge) {
    Remember(object, entry, path);
    ApplySettings(object, entry, path);
    if (entry.contains("components")) {
        const Json& components = entry["components"];
        if (components.is_array()) {
            for (const Json& values : components) AddComponent(object, values, path, merge);
        } else {
            Error(path, "components: expected a list, got " + components.dump());
        }
    }
    if (entry.contains("children")) {
        const Json& children = entry["children"];
        if (children.is_array()) {
            // Children of an instance entry are added below the copy as new objects; they are not
            // matched by name with children that came from the template.
            for (const Json& child : children) Build(child, object.GetTransform(), path);
        } else {
            Error(path, "children: expected a list, got " + children.dump());
        }
    }
}

void ContentReader::CheckMembers(const Json& entry, std::initializer_list<std::string_view> allowed,
                                 const std::string& path) {
    for (const auto& [name, value] : entry.items()) {
        if (std::find(allowed.begin(), allowed.end(), name) == allowed.end()) {
            Error(path, "unknown member \"" + name + "\"");
        }
    }
}

void ContentReader::Remember(GameObject& object, const Json& entry, const std::string& path) {
    if (!entry.contains("id")) return;
    try {
        const std::string key = IdKey(entry["id"]);
        // The first object keeps the id. A later one with the same id stays in the tree, but
        // references go to the first.
        if (_ids.count(key)) throw ContentError("the id " + key + " is used twice in the file");
        _ids.emplace(key, Ref<GameObject>(&object));
    } catch (const ContentError& error) {
        Error(path, std::string("id: ") + error.what());
    }
}

void ContentReader::ApplySettings(GameObject& object, const Json& entry, const std::string& path) {
    const ProjectSettings& settings = _loader.GetEngine().Settings();
    // Each member is read on its own, so a bad tag does not stop the layer from being set. A
    // missing member changes nothing, which is what keeps an instance's copied values.
    auto apply = [&](const char* member, auto&& set) {
        if (!entry.contains(member)) return;
        try {
            set(entry[member]);
        } catch (const ContentError& error) {
            Error(path, std::string(member) + ": " + error.what());
        }
    };
    apply("tag", [&](const Json& value) {
        const std::string& tag = detail::ReadString(value);
        if (!settings.HasTag(tag)) throw ContentError("\"" + tag + "\" is not one of the project's tags");
        object.SetTag(tag);
    });
    apply("layer", [&](const Json& value) { object.SetLayer(ReadLayer(value, settings)); });
    apply("active", [&](const Json& value) { object.SetActive(detail::ReadBool(value)); });
    apply("transform", [&](const Json& value) { ApplyTransform(*object.GetTransform(), value); });
}

void ContentReader::ApplyTransform(Transform& transform, const Json& value) const {
    if (!value.is_object()) throw ContentError("expected an object with position, rotation and scale");
    for (const auto& [name, member] : value.items()) {
        try {
            if (name == "position") {
                Vector3 position;
                detail::ReadVector(member, &position.x, 3, 3);
                transform.SetLocalPosition(position);
            } else if (name == "rotation") {
                transform.SetLocalRotation(detail::ReadQuaternion(member));
            } else if (name == "scale") {
                Vector3 scale;
                detail::ReadVector(member, &scale.x, 3, 3);
                transform.SetLocalScale(scale);
            } else {
                throw ContentError("unknown member");
            }
        } catch (const ContentError& error) {
            // Adds the member to the message, which the caller extends to "transform: rotation:
            // ...". The throw ends the loop: members already visited stay applied and those not
            // yet visited are skipped.
            throw ContentError(name + ": " + error.what());
        }
    }
}

// With `merge`, an entry goes to the first component of the same type, including one that an
// earlier entry added. Two Light entries on an instance whose template has none thus share one
// Light, and the second entry's fields are read over the first's. Without `merge`, each entry asks
// for a new component.
void ContentReader::AddComponent(GameObject& object, const Json& values, const std::string& path,
                                 bool merge) {
    try {
        if (!values.is_object() || !values.contains("type")) {
            throw ContentError("a component entry needs a \"type\", got " + values.dump());
        }
        const ComponentType& type = FindComponentType(values["type"]);
        if (!type.CanCreate())
            throw ContentError("component type \"" + type.Name() + "\" cannot be created by name");
        Component* component = nullptr;
        if (merge) {
            for (const auto& existing : object.Components()) {
                if (&existing->Type() == &type) {
                    component = existing.get();
                    break;
                }
            }
        }
        if (!component) component = object.AddComponent(type);
        _pending.push_back({Ref<Component>(component), &values, path});
        if (_entries) _entries->Parts.push_back({Ref<Component>(component), &values});
    } catch (const ContentError& error) {
        Error(path, error.what());
    }
}

void ContentReader::ReadFields() {
    // Reading a field may load a template and so start another reader; this one's list is stable.
    for (const PendingFields& pending : _pending) ReadComponent(pending);
    _pending.clear();
}

void ContentReader::ReadComponent(const PendingFields& pending) {
    Component* component = pending.Component.Get();
    // The Ref is null if the component was destroyed after it was queued; its values are then
    // dropped without an error.
    if (!component) return;
    const ComponentType& type = component->Type();
    for (const auto& [name, value] : pending.Values->items()) {
        if (name == "type") continue;
        try {
            if (name == "enabled") {
                auto* behaviour = dynamic_cast<Behaviour*>(component);
                if (!behaviour) throw ContentError("only behaviours can be switched off");
                behaviour->SetEnabled(detail::ReadBool(value));
                continue;
            }
            void* self = type.SelfOf(component);
            const FieldInfo* field = type.FindField(name, self);
            if (!field) throw ContentError("no such field");
            field->Read(self, value, *this);
        } catch (const std::exception& error) {
            // The catch is wider than ContentError, so that any standard exception a field throws
            // costs only that field and the loop goes on.
            Error(pending.ObjectPath, type.Name() + "." + name + ": " + error.what());
        }
        // Taken after each field, failed ones included, so that a warning is put down to the field
        // that raised it. Warnings go straight to the log and not through the loader's Report, so
        // they do not count as content errors.
        for (const std::string& warning : TakeWarnings()) {
            Log::Warning(ContentFolder::Describe(_path) + ": " + pending.ObjectPath + ": " + type.Name() +
                         "." + name + ": " + warning);
        }
    }
}

// {"ref": 7} gives the object with the id 7, and {"ref": 7, "component": "Light"} gives that
// object's Light. Failing cases throw, and ReadComponent reports them with the field's name.
Object* ContentReader::ResolveReference(const Json& value) {
    if (!value.is_object() || !value.contains("ref")) {
        throw ContentError("expected {\"ref\": id}, got " + value.dump());
    }
    for (const auto& [name, member] : value.items()) {
        // Without this check a misspelled "component" would silently yield the object itself.
        if (name != "ref" && name != "component")
            throw ContentError("unknown member \"" + name + "\" in a reference");
    }
    const std::string key = IdKey(value["ref"]);
    const auto found = _ids.find(key);
    if (found == _ids.end()) throw ContentError("no object has the id " + key);
    GameObject* object = found->second.Get();
    if (!object) throw ContentError("the object with the id " + key + " has been removed");
    if (!value.contains("component")) return object;
    const ComponentType& type = FindComponentType(value["component"]);
    Component* component = detail::ComponentOn(object, type);
    if (!component) throw ContentError(object->GetName() + " has no " + type.Name());
    return component;
}

Object* ContentReader::ResolveTemplate(std::string_view path) {
    // Gives the shared template root itself, where an instance entry gets a copy. A failed load
    // throws into the field's read.
    return _loader.LoadTemplate(path);
}

std::shared_ptr<const Asset> ContentReader::ResolveAsset(std::string_view id) {
    return Assets::Instance().Load(id);
}

}  // namespace engine
