/*
 * Listens to the Trigger on its own object and changes the backpack found on the entering object
 * or its children.
 */
#include "kit/Example/BackpackItemsAdder.h"

#include "engine/core/GameObject.h"
#include "kit/Backpack.h"
#include "kit/Trigger.h"

namespace Tessivar::Example {

void BackpackItemsAdder::Start() {
    if (Trigger* trigger = GetComponent<Trigger>())
        trigger->OnEnterTrigger.AddListener(this, &BackpackItemsAdder::OnEnter);
}

void BackpackItemsAdder::OnEnter(engine::GameObject* other) {
    Backpack* backpack = other ? other->GetComponentInChildren<Backpack>() : nullptr;
    // With 3 items held and _itemsCount at 1, an adder asks for 4 and a taker for 2.
    if (backpack) backpack->SetItemsCount(backpack->ItemsCount() + (_isAdder ? _itemsCount : -_itemsCount));
}

}  // namespace Tessivar::Example
