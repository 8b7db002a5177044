/*
 * Lowers the bar once per frame from a coroutine that ends when the bar reference is empty.
 */
#include "kit/Example/ProgressBarPreview.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"

namespace Tessivar::Example {

void ProgressBarPreview::Start() {
    _progressBar = GetComponent<ProgressBar>();
    if (_progressBar) StartCoroutine(RunDown());
}

engine::Routine ProgressBarPreview::RunDown() {
    float value = FULL;
    while (ProgressBar* bar = _progressBar.Get()) {
        // Refilling before drawing keeps negative values off the bar; at speed 5 a run lasts about
        // 4 seconds.
        if (value < 0.0f) value = FULL;
        bar->SetProgress(value, FULL);
        co_await engine::NextFrame{};
        value -= _speed * engine::Time::DeltaTime();
    }
}

}  // namespace Tessivar::Example
