#pragma once

#include <memory>

#include "engine/core/Behaviour.h"
#include "engine/core/EnabledList.h"
#include "engine/graphics/Material.h"
#include "engine/graphics/Mesh.h"

namespace engine {

// Draws a mesh with a material at its object's transform.
class MeshRenderer : public Behaviour {
public:
    void OnEnable() override { EnabledList<MeshRenderer>::Add(this); }
    void OnDisable() override { EnabledList<MeshRenderer>::Remove(this); }
    void OnDestroy() override { EnabledList<MeshRenderer>::Remove(this); }
    bool OnlyDraws() const override { return true; }

    std::shared_ptr<const Mesh> MeshAsset;
    std::shared_ptr<const Material> MaterialAsset;
    // Off for parts that sit inside others (a face under a helmet, a belt on a vest): their shadow
    // adds nothing to the outline and costs the shadow pass its triangles.
    bool CastShadows = true;
    // For small details (goggles, pads, a magazine): beyond this many metres from the camera the
    // part is a pixel or two and is left out. 0 draws it at any distance.
    float DrawDistance = 0.0f;
};

}  // namespace engine
