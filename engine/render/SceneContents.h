#pragma once

#include <vector>

namespace engine {

class Environment;
class Light;
class MeshRenderer;
class ParticleSystem;
class SpriteRenderer;

// What a frame draws: the enabled renderers, particle systems and lights on active objects, taken
// from the lists those components keep as they are enabled and disabled. Kept between frames to
// reuse its storage.
class SceneContents {
public:
    std::vector<const MeshRenderer*> Meshes;
    std::vector<const SpriteRenderer*> Sprites;
    std::vector<const ParticleSystem*> Particles;
    std::vector<const Light*> Lights;
    // The first enabled one, or none.
    const Environment* Air = nullptr;

    void Collect();
};

}  // namespace engine
