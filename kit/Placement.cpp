/*
 * Turns the enter and exit events of the trigger on the same object into the placement's own
 * events. Start subscribes to the trigger, an entry is passed on at once or through a coroutine
 * that counts the delay, and an exit cancels that count.
 */
#include "kit/Placement.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/RequiredParts.h"
#include "engine/core/Time.h"
#include "kit/Settings.h"
#include "kit/Trigger.h"

namespace Tessivar {

void Placement::Start() {
    CheckSetUp();
    engine::RequiredParts parts(*this);
    Trigger* trigger = parts.Get<Trigger>();
    if (!parts.AllFound()) return;
    trigger->OnEnterTrigger.AddListener(this, &Placement::OnPlayerEnter);
    trigger->OnExitTrigger.AddListener(this, &Placement::OnPlayerExit);
}

void Placement::CheckSetUp() const {
    if (!Settings::Load().ShowWarnings) return;
    if (_useDelay && _delayTime == 0.0f) engine::Log::Warning("Placement: time delay is 0.");
    if (_useProgressBar && !_progressBar) engine::Log::Error("Placement: progress bar is null.");
}

void Placement::OnPlayerEnter(engine::GameObject* player) {
    // A hidden placement ignores entries, while exits are passed on in either state.
    if (!IsShowed()) return;
    if (!_useDelay) {
        OnEnterPlacement.Invoke(player);
        return;
    }
    StartCoroutine(EnterAfterDelay(player));
}

// With a delay of 1 and frames of 0.4 s, elapsed runs 0.4, 0.8, 1.2 and the event follows the
// third wait. A delay of 0 skips the loop.
engine::Routine Placement::EnterAfterDelay(engine::Ref<engine::GameObject> player) {
    float elapsed = 0.0f;
    while (elapsed < _delayTime) {
        elapsed += engine::Time::DeltaTime();
        if (_useProgressBar) {
            if (ProgressBar* bar = _progressBar.Get()) bar->SetProgress(elapsed, _delayTime);
        }
        co_await engine::EndOfFrame{};
    }
    OnEnterPlacement.Invoke(player.Get());
}

void Placement::OnPlayerExit(engine::GameObject* player) {
    // Without this the enter event would still be raised after the player had left.
    StopAllCoroutines();
    if (_useProgressBar && _resetOnExit) {
        if (ProgressBar* bar = _progressBar.Get()) bar->ResetValues();
    }
    OnExitPlacement.Invoke(player);
}

}  // namespace Tessivar
