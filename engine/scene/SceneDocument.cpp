/*
 * Edits a loaded scene and its JSON together, so that changes made to live objects can be written
 * back to the file. The constructor ties each built object and component to the JSON pointer of
 * its entry. An edit then finds the binding, changes the live object, changes the entry in _file
 * and sets _edited. Objects without a binding, such as those a template gave or the running scene
 * made, are refused with a reason. Save writes only if the file on disk still equals _savedText;
 * Overwrite writes regardless and keeps a copy of the other version.
 */
#include "engine/scene/SceneDocument.h"

#include <algorithm>

#include "engine/core/Behaviour.h"
#include "engine/core/CanonicalJson.h"
#include "engine/core/ContentError.h"
#include "engine/core/GameObject.h"
#include "engine/core/Registry.h"
#include "engine/core/Transform.h"
#include "engine/core/ValueTraits.h"
#include "engine/scene/Assets.h"
#include "engine/scene/ContentFolder.h"

namespace engine {

namespace {
using Pointers = std::unordered_map<const Json*, std::string>;

// Maps the address of each object and component entry to its place in the file. The second
// component of the first object's first child gets "/objects/0/children/0/components/1". The
// addresses hold only while the walked tree is not modified.
void Walk(const Json& entry, const std::string& pointer, Pointers& pointers) {
    pointers[&entry] = pointer;
    if (!entry.is_object()) return;
    if (const auto components = entry.find("components");
        components != entry.end() && components->is_array()) {
        for (size_t i = 0; i < components->size(); ++i)
            pointers[&(*components)[i]] = pointer + "/components/" + std::to_string(i);
    }
    if (const auto children = entry.find("children"); children != entry.end() && children->is_array()) {
        for (size_t i = 0; i < children->size(); ++i)
            Walk((*children)[i], pointer + "/children/" + std::to_string(i), pointers);
    }
}

Json::json_pointer At(const std::string& pointer) {
    return Json::json_pointer(pointer);
}

// Visits nested children too, since ids are unique across the file and not per level. Entries
// without an integer id are passed over.
void MaxId(const Json& entry, long long& largest) {
    if (!entry.is_object()) return;
    if (const auto id = entry.find("id"); id != entry.end() && id->is_number_integer())
        largest = std::max(largest, id->get<long long>());
    if (const auto children = entry.find("children"); children != entry.end() && children->is_array()) {
        for (const Json& child : *children) MaxId(child, largest);
    }
}

// Creates the list on first use. Callers fetch it before they change the live object, so a
// malformed entry throws early.
Json& ComponentList(Json& entry) {
    if (!entry.contains("components")) entry["components"] = Json::array();
    Json& list = entry["components"];
    if (!list.is_array()) throw ContentError("the entry's components are not a list");
    return list;
}

// Types are compared by the address of their descriptor, and the order is that of the object's
// component list.
bool FirstOfItsType(const Component& component) {
    for (const auto& other : component.GetGameObject()->Components()) {
        if (&other->Type() == &component.Type()) return other.get() == &component;
    }
    return false;
}
}  // namespace

// Reading an edited value resolves references among the objects the file holds, by their ids.
class SceneDocument::Context final : public ValueContext {
public:
    explicit Context(const SceneDocument& document) : _document(document) {}

    // Accepts {"ref": 12} for the object itself and {"ref": 12, "component": "Camera"} for a
    // component on it. Each step that finds nothing throws its own message, so an edit never
    // stores a dangling reference.
    Object* ResolveReference(const Json& value) override {
        if (!value.is_object() || !value.contains("ref"))
            throw ContentError("expected {\"ref\": id}, got " + value.dump());
        GameObject* object = _document.ObjectWithId(value["ref"]);
        if (!object)
            throw ContentError("no object of " + _document._path + " has the id " + value["ref"].dump());
        if (!value.contains("component")) return object;
        const std::string& name = detail::ReadString(value["component"]);
        const ComponentType* type = Registry::Instance().FindComponent(name);
        if (!type) throw ContentError("unknown component type \"" + name + "\"");
        Component* component = detail::ComponentOn(object, *type);
        if (!component) throw ContentError(object->GetName() + " has no " + name);
        return component;
    }
    Object* ResolveTemplate(std::string_view path) override { return _document._loader.LoadTemplate(path); }
    std::shared_ptr<const Asset> ResolveAsset(std::string_view id) override {
        return Assets::Instance().Load(id);
    }

private:
    const SceneDocument& _document;
};

// The build entries point into the caller's `file`, so that tree is walked and not the copy in
// _file. The pointer strings fit both, because the two have the same shape.
SceneDocument::SceneDocument(ContentLoader& loader, std::string path, std::string loadedText,
                             const Json& file, const SceneEntries& entries)
    : _loader(loader), _path(std::move(path)), _savedText(std::move(loadedText)), _file(file) {
    Pointers pointers;
    if (file.is_object() && file.contains("objects") && file["objects"].is_array()) {
        const Json& objects = file["objects"];
        for (size_t i = 0; i < objects.size(); ++i)
            Walk(objects[i], "/objects/" + std::to_string(i), pointers);
    }
    for (const SceneEntries::Object& built : entries.Objects) {
        const auto found = pointers.find(built.Entry);
        // Entries that lie outside this file's tree, or whose object no longer exists, get no
        // binding and so cannot be edited here.
        if (found == pointers.end() || !built.Built) continue;
        _objects[built.Built.Get()] = {built.Built, found->second, built.FromTemplate};
    }
    for (const SceneEntries::Part& built : entries.Parts) {
        const auto found = pointers.find(built.Entry);
        if (found == pointers.end() || !built.Built) continue;
        // "/objects/0/components/2" is split into the list "/objects/0/components" and index 2.
        // The index is kept apart because RemoveComponent has to shift it.
        const size_t slash = found->second.rfind('/');
        _parts.push_back(
            {built.Built, found->second.substr(0, slash), std::stoul(found->second.substr(slash + 1))});
    }
}

// The map is keyed by raw address, which a later object could reuse, so the Ref must also still
// lead to this very object.
bool SceneDocument::Holds(const GameObject& object) const {
    const auto found = _objects.find(&object);
    return found != _objects.end() && found->second.Object.Get() == &object;
}

// An empty string means the object can be edited. Otherwise the nearest ancestor with an entry
// decides the reason: if that entry is an instance, the object belongs to its template.
std::string SceneDocument::WhyNotEditable(const GameObject& object) const {
    if (Holds(object)) return {};
    for (const Transform* up = object.GetTransform()->Parent(); up; up = up->Parent()) {
        const GameObject* ancestor = up->GetGameObject();
        if (!Holds(*ancestor)) continue;
        const Json& entry = _file.at(At(_objects.at(ancestor).Pointer));
        if (entry.contains("instance") && entry["instance"].is_string())
            return "part of the template " + entry["instance"].get<std::string>() + "; edit that file";
        break;
    }
    return "made while the scene ran; " + _path + " has no entry for it";
}

// The gate that edits pass through: an object without an entry throws here, before anything is
// changed.
const SceneDocument::ObjectBinding& SceneDocument::Binding(const GameObject& object) const {
    if (!Holds(object)) throw ContentError(object.GetName() + ": " + WhyNotEditable(object));
    return _objects.at(&object);
}

// Looked up afresh each time, because adding to or erasing from a JSON array can move the entries
// and leave a stored reference dangling.
Json& SceneDocument::Entry(const ObjectBinding& binding) {
    return _file.at(At(binding.Pointer));
}

const SceneDocument::PartBinding* SceneDocument::FindPart(const Component& component) const {
    // An instance may change one component with several entries; the last one read wins.
    for (auto part = _parts.rbegin(); part != _parts.rend(); ++part) {
        if (part->Part.Get() == &component) return &*part;
    }
    return nullptr;
}

SceneDocument::PartBinding* SceneDocument::FindPart(const Component& component) {
    return const_cast<PartBinding*>(std::as_const(*this).FindPart(component));
}

bool SceneDocument::FromTemplate(const ObjectBinding& binding, const Component& component) const {
    return std::any_of(binding.FromTemplate.begin(), binding.FromTemplate.end(),
                       [&](const Ref<Component>& part) { return part.Get() == &component; });
}

// Gives what the file itself says, or null when it leaves the field to its default or template.
// Unlike FindPart it goes on past entries that lack the field: if the first of two entries sets
// "speed" and the second only "color", "speed" still comes from the first.
Json SceneDocument::FileValue(const Component& component, const FieldInfo& field) const {
    for (auto part = _parts.rbegin(); part != _parts.rend(); ++part) {
        if (part->Part.Get() != &component) continue;
        const Json& values = _file.at(At(part->ListPointer))[part->Index];
        if (values.contains(field.Name())) return values[field.Name()];
    }
    return nullptr;
}

// Passes if the component has an entry, or if PartEntry could create one for it. Callers run it
// before touching the live component, so a refused edit changes nothing.
void SceneDocument::RequirePart(const Component& component) const {
    if (FindPart(component)) return;
    const ObjectBinding& binding = Binding(*component.GetGameObject());
    const std::string& type = component.Type().Name();
    if (!FromTemplate(binding, component))
        throw ContentError(type + " was added while the scene ran; " + _path + " has no entry for it");
    // An instance entry's component changes the first of its type that the template gave.
    if (!FirstOfItsType(component))
        throw ContentError("an instance can only change the first " + type + " of its template");
}

// Finds the entry to write to, adding one to the instance when a template component is changed for
// the first time. The returned reference lasts only until the list changes again.
Json& SceneDocument::PartEntry(Component& component) {
    RequirePart(component);
    if (const PartBinding* part = FindPart(component)) return _file.at(At(part->ListPointer))[part->Index];
    const ObjectBinding& binding = Binding(*component.GetGameObject());
    Json& list = ComponentList(Entry(binding));
    list.push_back({{"type", component.Type().Name()}});
    // Bound at once, so that the next edit of this component reuses the entry instead of adding
    // another.
    _parts.push_back({Ref<Component>(&component), binding.Pointer + "/components", list.size() - 1});
    return list.back();
}

// The live component is read into first and the file's entry written second, so a value that does
// not parse throws before it can reach the JSON. Returns the warnings from that reading.
std::vector<std::string> SceneDocument::SetField(Component& component, const FieldInfo& field,
                                                 const Json& value) {
    RequirePart(component);
    void* self = component.Type().SelfOf(&component);
    const FieldInfo* declared = component.Type().FindField(field.Name(), self);
    // Compared by address: a field of the same name from another type would write to the wrong
    // place in the component.
    if (declared != &field) throw ContentError(component.Type().Name() + " has no field " + field.Name());
    Context context(*this);
    field.Read(self, value, context);
    PartEntry(component)[field.Name()] = value;
    _edited = true;
    return context.TakeWarnings();
}

void SceneDocument::SetEnabled(Component& component, bool enabled) {
    auto* behaviour = dynamic_cast<Behaviour*>(&component);
    if (!behaviour) throw ContentError(component.Type().Name() + " cannot be switched off");
    // Checked before the switch, so a component without a possible entry keeps its state.
    RequirePart(component);
    behaviour->SetEnabled(enabled);
    PartEntry(component)["enabled"] = enabled;
    _edited = true;
}

// The values are local to the parent. An unknown member throws before either the object or the
// file is changed.
void SceneDocument::SetTransform(GameObject& object, const std::string& member, const Vector3& value) {
    Json& entry = Entry(Binding(object));
    Transform& transform = *object.GetTransform();
    if (member == "position") {
        transform.SetLocalPosition(value);
    } else if (member == "rotation") {
        transform.SetLocalEulerAngles(value);
    } else if (member == "scale") {
        transform.SetLocalScale(value);
    } else {
        throw ContentError("a transform has no " + member);
    }
    if (entry.contains("transform") && !entry["transform"].is_object())
        throw ContentError("the entry's transform is not an object");
    // Indexing creates the "transform" object when the entry has none, so only the edited member
    // is added to the file.
    entry["transform"][member] = detail::VectorToJson(&value.x, 3);
    _edited = true;
}

void SceneDocument::SetActive(GameObject& object, bool active) {
    // Fetched first so that an object without an entry throws before its active state changes.
    Json& entry = Entry(Binding(object));
    object.SetActive(active);
    entry["active"] = active;
    _edited = true;
}

// All the checks, including the one on the component list, come before the live component is
// created, so a refusal leaves no component without an entry.
Component* SceneDocument::AddComponent(GameObject& object, const ComponentType& type) {
    const ObjectBinding& binding = Binding(object);
    if (!type.CanCreate() || &type == &ComponentType::Of<Transform>())
        throw ContentError("component type \"" + type.Name() + "\" cannot be created by name");
    Json& entry = Entry(binding);
    if (entry.contains("instance")) {
        for (const auto& existing : object.Components()) {
            // Its entry would change that component instead of adding one.
            if (&existing->Type() == &type)
                throw ContentError("the instance already has a " + type.Name() + "; it cannot hold a second");
        }
    }
    Json& list = ComponentList(entry);
    Component* added = object.AddComponent(type);
    list.push_back({{"type", type.Name()}});
    _parts.push_back({Ref<Component>(added), binding.Pointer + "/components", list.size() - 1});
    _edited = true;
    return added;
}

// An empty string means it can be removed. The template test comes before the entry test because a
// template component may have an entry as well, and that entry only changes the component;
// deleting it would not take the component away.
std::string SceneDocument::WhyNotRemovable(const Component& component) const {
    const GameObject& object = *component.GetGameObject();
    const std::string& type = component.Type().Name();
    if (&component == object.GetTransform()) return "the transform cannot be removed";
    if (!Holds(object)) return object.GetName() + ": " + WhyNotEditable(object);
    const ObjectBinding& binding = _objects.at(&object);
    if (FromTemplate(binding, component)) {
        return type + " comes from the template " + _file.at(At(binding.Pointer)).value("instance", "") +
               "; remove it there";
    }
    if (!FindPart(component))
        return type + " was added while the scene ran; " + _path + " has no entry for it";
    return {};
}

void SceneDocument::RemoveComponent(Component& component) {
    if (const std::string why = WhyNotRemovable(component); !why.empty()) throw ContentError(why);
    // One component may have several entries, so all its bindings are taken out of _parts before
    // any index is shifted.
    std::vector<PartBinding> removed;
    for (auto part = _parts.begin(); part != _parts.end();) {
        if (part->Part.Get() != &component) {
            ++part;
            continue;
        }
        removed.push_back(*part);
        part = _parts.erase(part);
    }
    // Later entries of the same list move up by one for each entry removed before them.
    std::sort(removed.begin(), removed.end(), [](const auto& a, const auto& b) { return a.Index > b.Index; });
    // Highest index first keeps the remaining ones right. With entries 1 and 3 to go from a list
    // of five, 3 is erased, then 1 is still where it was; a binding at 4 moves to 3 and then to 2.
    for (const PartBinding& gone : removed) {
        Json& list = _file.at(At(gone.ListPointer));
        list.erase(gone.Index);
        for (PartBinding& part : _parts) {
            if (part.ListPointer == gone.ListPointer && part.Index > gone.Index) --part.Index;
        }
    }
    Object::Destroy(&component);
    _edited = true;
}

// Ids are read from the JSON, not from the live objects, so one that ReferenceTo has just given
// out is found at once. Objects destroyed since the load are skipped.
GameObject* SceneDocument::ObjectWithId(const Json& id) const {
    for (const auto& [object, binding] : _objects) {
        const Json& entry = _file.at(At(binding.Pointer));
        if (binding.Object && entry.contains("id") && entry["id"] == id) return binding.Object.Get();
    }
    return nullptr;
}

// One above the largest id anywhere in the file: 3 and 7 give 8, and a file without ids gives 1.
// Entries whose objects are gone count too, so their ids are not handed out again.
long long SceneDocument::NextFreeId() const {
    long long largest = 0;
    if (_file.contains("objects") && _file["objects"].is_array()) {
        for (const Json& entry : _file["objects"]) MaxId(entry, largest);
    }
    return largest + 1;
}

// Builds the {"ref": id} form that Context::ResolveReference reads. A target without an id is
// given one, so merely asking for a reference can mark the document as edited.
Json SceneDocument::ReferenceTo(GameObject& target) {
    Json& entry = Entry(Binding(target));
    if (!entry.contains("id")) {
        entry["id"] = NextFreeId();
        _edited = true;
    }
    return {{"ref", entry["id"]}};
}

// concat adds to the file name without a separator: main.json becomes main.json.mine, next to the
// scene.
std::filesystem::path SceneDocument::MinePath() const {
    return ContentFolder::Resolve(_path).concat(".mine");
}

// `exists` is reported apart from the text because a missing file and an empty one both give an
// empty string.
std::string SceneDocument::DiskText(bool& exists) const {
    exists = std::filesystem::is_regular_file(ContentFolder::Resolve(_path));
    return exists ? ContentFolder::ReadText(_path) : std::string();
}

// The comparison is of the exact text, so even a change of spacing on disk counts as a conflict,
// as does a missing file. The edits then go to the .mine file, and _edited stays set because the
// scene file has not received them.
SceneDocument::SaveOutcome SceneDocument::Save() {
    const std::string ours = CanonicalJson::Write(_file);
    bool exists = false;
    const std::string disk = DiskText(exists);
    if (!exists || disk != _savedText) {
        ContentFolder::WriteText(MinePath(), ours);
        return SaveOutcome::Conflict;
    }
    ContentFolder::WriteText(ContentFolder::Resolve(_path), ours);
    // From now on the disk is compared with what was just written; keeping the old text would make
    // the next save a conflict with our own.
    _savedText = ours;
    _edited = false;
    return SaveOutcome::Saved;
}

// Returns where the version found on disk was kept, or an empty path if there was no file to keep.
std::filesystem::path SceneDocument::Overwrite() {
    bool exists = false;
    const std::string disk = DiskText(exists);
    std::filesystem::path kept;
    if (exists) {
        // An earlier overwrite's copy is another version still: each one gets its own name.
        const std::filesystem::path theirs = ContentFolder::Resolve(_path).concat(".theirs");
        kept = theirs;
        // The first copy ends in .theirs, the next in .theirs.2, then .theirs.3, taking the first
        // name that is free.
        for (int n = 2; std::filesystem::exists(kept); ++n)
            kept = std::filesystem::path(theirs).concat("." + std::to_string(n));
        // Written before the scene file is replaced, since after that the other version would
        // exist only in memory.
        ContentFolder::WriteText(kept, disk);
    }
    const std::string ours = CanonicalJson::Write(_file);
    ContentFolder::WriteText(ContentFolder::Resolve(_path), ours);
    _savedText = ours;
    _edited = false;
    std::error_code ignored;
    // The error code overload keeps a failed removal from throwing when the scene has already been
    // written.
    std::filesystem::remove(MinePath(), ignored);
    return kept;
}

}  // namespace engine
