/*
 * Runs a tree's growing cycle with two coroutines: Grow adds fruit one by one, drops the full set
 * and waits until it is gone, while Countdown counts GrowTime down on the progress bar. Start
 * unlocks the tree at once or waits for the UnlockableItem's event. The size of _spawnedFruit
 * steers the cycle: it gives the next spawn point and tells when the set is full or used up.
 */
#include "kit/SimpleGame/Tree.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/RequiredParts.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "kit/UnlockableItem.h"

namespace Tessivar::SimpleGame {

void Tree::Start() {
    engine::RequiredParts parts(*this);
    UnlockableItem* item = parts.Get<UnlockableItem>();
    if (!parts.AllFound()) return;
    if (item->IsUnlocked()) {
        Unlock();
        return;
    }
    item->OnUnlockItem.AddListener(this, &Tree::Unlock);
    ShowLook();
}

void Tree::Unlock() {
    // Keeps a second Grow from starting, which would add fruit to the same list in parallel.
    if (_isUnlocked) return;
    _isUnlocked = true;
    StartCoroutine(Grow());
    ShowLook();
}

void Tree::ShowLook() {
    for (const engine::Ref<MaterialChanger>& changer : _materialChangers) {
        if (MaterialChanger* part = changer.Get()) part->SetMaterial(_isUnlocked);
    }
}

engine::Routine Tree::Grow() {
    const int capacity = static_cast<int>(_fruitSpawnPoints.size());
    if (capacity == 0 || !_fruitTemplate) co_return;
    // With GrowTime 8 and 4 places the delay is 2 seconds. It also follows the last fruit, so the
    // first set drops about 8 seconds after growth starts.
    const float delay = GrowTime / static_cast<float>(capacity);
    StartCoroutine(Countdown());
    while (true) {
        while (FruitCount() < capacity) {
            SpawnFruit();
            co_await engine::WaitForSeconds{delay};
        }
        DropFruit();
        co_await engine::WaitUntil{[this] { return AllPicked(); }};
        StartCoroutine(Countdown());
    }
}

void Tree::SpawnFruit() {
    // The list size is the index of the next free place; Grow calls this only while the size is
    // below the number of places.
    engine::Transform* place = _fruitSpawnPoints[_spawnedFruit.size()].Get();
    engine::GameObject* copy = Instantiate(*_fruitTemplate, place);
    Fruit* fruit = copy->GetComponent<Fruit>();
    if (!fruit) {
        engine::Log::Error(GetGameObject()->GetName() + ": the fruit template has no Fruit; nothing grows");
        Destroy(copy);
        SetEnabled(false);
        // Without this, Grow would find the set still incomplete and try the same template again
        // after every delay.
        StopAllCoroutines();
        return;
    }
    _spawnedFruit.emplace_back(fruit);
}

void Tree::DropFruit() {
    for (const engine::Ref<Fruit>& ref : _spawnedFruit) {
        if (Fruit* fruit = ref.Get()) {
            fruit->OnPickup.AddListener(this, &Tree::OnPickup);
            fruit->FallDown();
        }
    }
}

// Fruit gone some other way (removed with its object) counts as picked.
bool Tree::AllPicked() {
    std::erase_if(_spawnedFruit, [](const engine::Ref<Fruit>& ref) { return !ref; });
    return _spawnedFruit.empty();
}

void Tree::OnPickup(Fruit* fruit) {
    std::erase_if(_spawnedFruit,
                  [fruit](const engine::Ref<Fruit>& ref) { return !ref || ref.Get() == fruit; });
    Destroy(fruit->GetGameObject());
}

engine::Routine Tree::Countdown() {
    ProgressBar* bar = _progressBar.Get();
    if (!bar) co_return;
    bar->ShowElement();
    // Copied so that a change of GrowTime during the countdown does not shift the scale of the
    // running bar.
    const float maximum = GrowTime;
    float time = maximum;
    while (time > 0.0f) {
        time -= engine::Time::DeltaTime();
        // Looked up again in each frame, because the bar may be destroyed while the coroutine is
        // suspended.
        if (ProgressBar* live = _progressBar.Get()) live->SetProgress(std::max(0.0f, time), maximum);
        co_await engine::NextFrame{};
    }
    if (ProgressBar* live = _progressBar.Get()) live->HideElement();
}

}  // namespace Tessivar::SimpleGame
