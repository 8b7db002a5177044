/*
 * Refills a frame's lists from the per-type lists of enabled components, replacing what the last
 * call left.
 */
#include "engine/render/SceneContents.h"

#include "engine/core/EnabledList.h"
#include "engine/graphics/Environment.h"
#include "engine/graphics/Light.h"
#include "engine/graphics/MeshRenderer.h"
#include "engine/graphics/ParticleSystem.h"
#include "engine/graphics/SpriteRenderer.h"

namespace engine {
namespace {

template <class T>
void Take(std::vector<const T*>& into) {
    // assign overwrites the old pointers but keeps the vector's capacity, so a scene of steady
    // size allocates nothing here.
    const auto all = EnabledList<T>::All();
    into.assign(all.begin(), all.end());
}

}  // namespace

void SceneContents::Collect() {
    Take(Meshes);
    Take(Sprites);
    Take(Particles);
    Take(Lights);
    const auto air = EnabledList<Environment>::All();
    Air = air.empty() ? nullptr : air.front();
}

}  // namespace engine
