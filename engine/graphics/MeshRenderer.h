#pragma once

#include <memory>

#include "engine/core/Behaviour.h"
#include "engine/graphics/Material.h"
#include "engine/graphics/Mesh.h"

namespace engine {

// Draws a mesh with a material at its object's transform.
class MeshRenderer : public Behaviour {
public:
    bool OnlyDraws() const override { return true; }

    std::shared_ptr<const Mesh> MeshAsset;
    std::shared_ptr<const Material> MaterialAsset;
};

}  // namespace engine
