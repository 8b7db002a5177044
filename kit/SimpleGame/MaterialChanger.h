#pragma once

#include <memory>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/graphics/Material.h"

namespace engine {
class MeshRenderer;
}

namespace Tessivar::SimpleGame {

// A part that shows a locked or an unlocked look.
class MaterialChanger : public engine::Behaviour {
public:
    bool _setMeshRendererManually = false;
    engine::Ref<engine::MeshRenderer> _meshRenderer;
    std::shared_ptr<const engine::Material> _locked;
    std::shared_ptr<const engine::Material> _unlocked;

    void Awake() override;
    void SetMaterial(bool isUnlocked);
};

}  // namespace Tessivar::SimpleGame
