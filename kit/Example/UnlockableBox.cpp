/*
 * Sets the box's material from its item's state, once at start and again on each unlock event.
 */
#include "kit/Example/UnlockableBox.h"

#include "engine/core/GameObject.h"
#include "engine/graphics/MeshRenderer.h"

namespace Tessivar::Example {

void UnlockableBox::Start() {
    _meshRenderer = GetComponent<engine::MeshRenderer>();
    if (UnlockableItem* item = _unlockableItem.Get())
        item->OnUnlockItem.AddListener(this, &UnlockableBox::Show);
    // Needed for the first look, since an item may already be open by now.
    Show();
}

void UnlockableBox::Show() {
    const UnlockableItem* item = _unlockableItem.Get();
    // A missing item counts as locked.
    if (engine::MeshRenderer* renderer = _meshRenderer.Get())
        renderer->MaterialAsset = item && item->IsUnlocked() ? _unlocked : _locked;
}

}  // namespace Tessivar::Example
