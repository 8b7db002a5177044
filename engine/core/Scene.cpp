/*
 * Removes a root while keeping the others' order; an unlisted object changes nothing.
 */
#include "engine/core/Scene.h"

#include <algorithm>

namespace engine {

void Scene::RemoveRoot(const GameObject* object) {
    const auto it = std::find(_roots.begin(), _roots.end(), object);
    if (it != _roots.end()) _roots.erase(it);
}

}  // namespace engine
