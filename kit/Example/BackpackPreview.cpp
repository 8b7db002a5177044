/*
 * Steps the count from a coroutine that ends once the backpack reference is empty.
 */
#include "kit/Example/BackpackPreview.h"

#include "engine/core/GameObject.h"
namespace Tessivar::Example {

void BackpackPreview::Start() {
    _backpack = GetComponent<Backpack>();
    if (_backpack) StartCoroutine(Fill());
}

engine::Routine BackpackPreview::Fill() {
    while (Backpack* backpack = _backpack.Get()) {
        // With a maximum of 3 and an empty start, the counts run 1, 2, 3, 0, 1.
        const int next = backpack->ItemsCount() >= backpack->MaxItemsCount() ? 0 : backpack->ItemsCount() + 1;
        backpack->SetItemsCount(next);
        co_await engine::WaitForSeconds{STEP};
    }
}

}  // namespace Tessivar::Example
