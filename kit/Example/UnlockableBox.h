#pragma once

#include <memory>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/graphics/Material.h"
#include "kit/UnlockableItem.h"

namespace engine {
class MeshRenderer;
}

namespace Tessivar::Example {

// A box that shows whether its unlockable item is open.
class UnlockableBox : public engine::Behaviour {
public:
    std::shared_ptr<const engine::Material> _locked;
    std::shared_ptr<const engine::Material> _unlocked;
    engine::Ref<UnlockableItem> _unlockableItem;

    void Start() override;

private:
    void Show();
    engine::Ref<engine::MeshRenderer> _meshRenderer;
};

}  // namespace Tessivar::Example
