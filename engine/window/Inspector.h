#pragma once

#include <SDL.h>

#include "engine/core/Ref.h"

namespace engine {

class Engine;
class GameObject;
class RenderStats;
class Window;

// The debugging overlay (F1): frame time and draw counts, the tree of loaded objects, and the
// selected object's components with their reflected field values. Drawn over the presented
// frame with Dear ImGui; never part of the game's own UI.
class Inspector {
public:
    explicit Inspector(Window& window);
    ~Inspector();
    Inspector(const Inspector&) = delete;
    Inspector& operator=(const Inspector&) = delete;

    bool Visible() const { return _visible; }
    void Toggle() { _visible = !_visible; }
    // Whether the overlay takes the event: its windows are under the mouse or being typed in.
    bool Consume(const SDL_Event& event);
    void Draw(const Engine& engine, const RenderStats& stats, float frameTime);

private:
    void DrawTree(GameObject& object);
    void DrawSelection();

    bool _visible = false;
    Ref<GameObject> _selected;
};

}  // namespace engine
