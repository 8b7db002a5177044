#pragma once

#include <filesystem>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/Json.h"
#include "engine/core/Ref.h"
#include "engine/core/Vector.h"
#include "engine/scene/ContentLoader.h"

namespace engine {

class Component;
class ComponentType;
class FieldInfo;
class GameObject;

// The file of a loaded scene, kept beside its running objects so that edits made while it runs
// change both and can be written back. The file keeps what was authored: an edit writes only the
// member it changes, so values the game changed while running (a body that fell, a bot that
// moved) never leak into it, and a scene saved without edits comes out byte for byte the same.
//
// Only what the file says can be edited: objects built from one of its entries and components
// made or changed by a component entry. Objects made while running and the insides of an
// instance (its template's file holds those) are refused with a ContentError naming why; a
// refused edit changes neither the object nor the file.
class SceneDocument {
public:
    enum class SaveOutcome {
        Saved,
        // The file on disk is no longer the one loaded (or last saved): it was left as it is and
        // our version was written beside it, to MinePath().
        Conflict,
    };

    // `file` and the addresses in `entries` are those the scene was built from; `loadedText` the
    // file's bytes as read.
    SceneDocument(ContentLoader& loader, std::string path, std::string loadedText, const Json& file,
                  const SceneEntries& entries);

    const std::string& Path() const { return _path; }
    const Json& File() const { return _file; }
    bool HasUnsavedEdits() const { return _edited; }

    bool Holds(const GameObject& object) const;
    // Why the object cannot be edited here, or empty when it can.
    std::string WhyNotEditable(const GameObject& object) const;
    // The component's value for the field as the file gives it; null when the file leaves the
    // field at its default.
    Json FileValue(const Component& component, const FieldInfo& field) const;

    // Reads `value` (content syntax: {"ref": id} for references) into the live field, then
    // writes it into the component's entry. Warnings of the reading (a clamped number) are
    // returned.
    std::vector<std::string> SetField(Component& component, const FieldInfo& field, const Json& value);
    // "position", "rotation" (Euler degrees) or "scale" of the object's local transform.
    void SetEnabled(Component& component, bool enabled);
    void SetTransform(GameObject& object, const std::string& member, const Vector3& value);
    void SetActive(GameObject& object, bool active);
    Component* AddComponent(GameObject& object, const ComponentType& type);
    void RemoveComponent(Component& component);
    // Why the component cannot be removed in the file, or empty when it can.
    std::string WhyNotRemovable(const Component& component) const;
    // The reference content uses for `target` ({"ref": id}); an entry without an id gets the
    // next free whole number.
    Json ReferenceTo(GameObject& target);

    // Writes the file in the canonical layout when the file on disk is still the one loaded or
    // last saved; otherwise writes our version to MinePath() and leaves the file alone. Throws
    // ContentError when a file cannot be written.
    SaveOutcome Save();
    // After a conflict: keeps the file on disk beside it (FILE.theirs, or FILE.theirs.N when
    // that is taken by an earlier one), then writes ours over the file and drops MinePath().
    // Returns where the disk's version went (empty when there was no file).
    std::filesystem::path Overwrite();
    std::filesystem::path MinePath() const;

private:
    struct ObjectBinding {
        Ref<GameObject> Object;
        std::string Pointer;
        std::vector<Ref<Component>> FromTemplate;
    };
    struct PartBinding {
        Ref<Component> Part;
        std::string ListPointer;
        size_t Index;
    };

    const ObjectBinding& Binding(const GameObject& object) const;
    Json& Entry(const ObjectBinding& binding);
    PartBinding* FindPart(const Component& component);
    const PartBinding* FindPart(const Component& component) const;
    // The component's entry, made as an override of the template's component when an instance
    // has none for it yet.
    Json& PartEntry(Component& component);
    void RequirePart(const Component& component) const;
    bool FromTemplate(const ObjectBinding& binding, const Component& component) const;
    GameObject* ObjectWithId(const Json& id) const;
    long long NextFreeId() const;
    std::string DiskText(bool& exists) const;

    class Context;

    ContentLoader& _loader;
    std::string _path;
    std::string _savedText;
    Json _file;
    std::unordered_map<const GameObject*, ObjectBinding> _objects;
    std::vector<PartBinding> _parts;
    bool _edited = false;
};

}  // namespace engine
