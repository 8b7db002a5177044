/*
 * Switches a renderer between the locked and unlocked materials, and does nothing when there is no
 * renderer.
 */
#include "kit/SimpleGame/MaterialChanger.h"

#include "engine/core/GameObject.h"
#include "engine/graphics/MeshRenderer.h"

namespace Tessivar::SimpleGame {

void MaterialChanger::Awake() {
    // With the manual flag set, the reference assigned beforehand is kept and no lookup replaces
    // it.
    if (!_setMeshRendererManually) _meshRenderer = GetComponent<engine::MeshRenderer>();
}

void MaterialChanger::SetMaterial(bool isUnlocked) {
    if (engine::MeshRenderer* renderer = _meshRenderer.Get())
        renderer->MaterialAsset = isUnlocked ? _unlocked : _locked;
}

}  // namespace Tessivar::SimpleGame
