#pragma once

#include <vector>

namespace engine {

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
    void Visit(const class GameObject& object);
};

}  // namespace engine
