/*
 * Moves fallen fruit into the player's backpack when the Trigger reports a touch; Start subscribes
 * only if both the backpack and the trigger were found.
 */
#include "kit/SimpleGame/PlayerPicker.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/RequiredParts.h"
#include "kit/SimpleGame/Fruit.h"
#include "kit/Trigger.h"

namespace Tessivar::SimpleGame {

void PlayerPicker::Start() {
    engine::RequiredParts parts(*this);
    _specialBackpack = parts.GetInChildren<SpecialBackpack>();
    Trigger* trigger = parts.Get<Trigger>();
    if (!parts.AllFound()) return;
    trigger->OnEnterTrigger.AddListener(this, &PlayerPicker::TryPickUp);
}

// Only fallen fruit is taken; anything else the player touches is left alone.
void PlayerPicker::TryPickUp(engine::GameObject* other) {
    SpecialBackpack* backpack = _specialBackpack.Get();
    Fruit* fruit = other ? other->GetComponent<Fruit>() : nullptr;
    // Room and kind are checked before TryPick, because a successful pick cannot be taken back and
    // the fruit would be used up without being stored.
    if (!backpack || !fruit || backpack->IsBackpackFull()) return;
    // An empty backpack takes either kind, since AddItems then switches it over.
    if (backpack->ShowedItemsType() != fruit->resourceType && backpack->ItemsCount() > 0) return;
    if (fruit->TryPick()) backpack->AddItems(1, fruit->resourceType);
}

}  // namespace Tessivar::SimpleGame
