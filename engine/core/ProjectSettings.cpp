/*
 * Edits the layer collision matrix and looks up layers and tags by name.
 */
#include "engine/core/ProjectSettings.h"

#include <algorithm>

namespace engine {

// Both rows change, which keeps the matrix symmetric: separating 4 and 8 clears bit 8 of row 4 and
// bit 4 of row 8. Indices wrap at 32, so 33 means layer 1.
void PhysicsSettings::SetLayersCollide(int a, int b, bool collide) {
    const uint32_t bitA = 1u << (a & 31);
    const uint32_t bitB = 1u << (b & 31);
    if (collide) {
        CollisionMatrix[a & 31] |= bitB;
        CollisionMatrix[b & 31] |= bitA;
    } else {
        CollisionMatrix[a & 31] &= ~bitB;
        CollisionMatrix[b & 31] &= ~bitA;
    }
}

int ProjectSettings::LayerByName(std::string_view name) const {
    for (size_t i = 0; i < Layers.size(); ++i) {
        // Unnamed layers never match, so an empty name gives -1.
        if (!Layers[i].empty() && Layers[i] == name) return static_cast<int>(i);
    }
    return -1;
}

bool ProjectSettings::HasTag(std::string_view tag) const {
    return std::find(Tags.begin(), Tags.end(), tag) != Tags.end();
}

uint32_t ProjectSettings::LayerMask(std::initializer_list<std::string_view> names) const {
    uint32_t mask = 0;
    for (std::string_view name : names) {
        const int layer = LayerByName(name);
        // Unknown names add no bit.
        if (layer >= 0) mask |= 1u << layer;
    }
    return mask;
}

}  // namespace engine
