#pragma once

#include <unordered_map>
#include <vector>

namespace engine {

class Component;
class ComponentType;
class Engine;
class Environment;
class Light;
class MeshRenderer;
class ParticleSystem;
class SpriteRenderer;

// What a frame draws, gathered in one walk over the loaded scenes: the enabled renderers,
// particle systems and lights on active objects. Kept between frames to reuse its storage.
class SceneContents {
public:
    std::vector<const MeshRenderer*> Meshes;
    std::vector<const SpriteRenderer*> Sprites;
    std::vector<const ParticleSystem*> Particles;
    std::vector<const Light*> Lights;
    // The first enabled one, or none.
    const Environment* Air = nullptr;

    void Collect(const Engine& engine);

private:
    enum class Kind { Other, Mesh, Sprite, Particles, Light, Air };

    void Visit(const class GameObject& object);
    // Which list a component of this type goes to, found once per type: most components on a
    // fighter are bodies, colliders and scripts, and trying five casts on each costs a frame dearly.
    Kind KindOf(const Component& component);

    std::unordered_map<const ComponentType*, Kind> _kinds;
};

}  // namespace engine
