#pragma once

#include <SDL.h>

#include <string>

#include "engine/core/Ref.h"
#include "engine/window/FieldEditor.h"

namespace engine {

class Component;
class Engine;
class GameObject;
class RenderStats;
class SceneDocument;
class Window;

// The debugging overlay (F1): frame time and draw counts, the tree of loaded objects, and the
// selected object with its transform and components. Objects the loaded scene's file holds can
// be edited (fields, the active flag, components added and removed, references picked in the
// tree or the view) and the scene written back with Save (Ctrl+S); when the file changed on
// disk since it was loaded, saving asks what to do and keeps both versions. Drawn over the
// presented frame with Dear ImGui; never part of the game's own UI.
class Inspector {
public:
    explicit Inspector(Window& window);
    ~Inspector();
    Inspector(const Inspector&) = delete;
    Inspector& operator=(const Inspector&) = delete;

    bool Visible() const { return _visible; }
    void Toggle() { _visible = !_visible; }
    void Show() { _visible = true; }
    void Select(GameObject* object);
    // Whether the overlay takes the event: its windows are under the mouse or being typed in,
    // or a click in the view picks an object.
    bool Consume(Engine& engine, const SDL_Event& event);
    void Draw(Engine& engine, const RenderStats& stats, float frameTime);
    // Writes the loaded scene back to its file, or opens the conflict question.
    void Save(Engine& engine);

private:
    struct Status {
        std::string Text;
        bool Failed = false;
    };
    struct Picking {
        Ref<Component> Owner;
        std::string Field;
    };

    void DrawToolbar(Engine& engine);
    void DrawTree(GameObject& object);
    void DrawSelection(Engine& engine);
    void DrawObjectHeader(GameObject& object, SceneDocument* document, bool editable);
    void DrawTransform(GameObject& object, SceneDocument* document, bool editable);
    void DrawComponent(Component& component, SceneDocument* document, bool editable);
    void DrawAddComponent(GameObject& object, SceneDocument& document);
    void DrawConflict(Engine& engine);
    void Clicked(GameObject& object, SceneDocument* document);
    GameObject* ObjectUnder(int x, int y) const;
    // Runs one edit, reporting its refusal on the status line.
    template <class Edit>
    void Try(Edit&& edit);
    void Report(std::string text, bool failed = false);

    Window& _window;
    bool _visible = false;
    Ref<GameObject> _selected;
    Picking _picking;
    FieldEditor _fields;
    Status _status;
    std::string _componentFilter;
    bool _conflict = false;
};

}  // namespace engine
