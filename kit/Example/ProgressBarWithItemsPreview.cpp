/*
 * Counts the row up from a coroutine, fetching it anew at each step because it may disappear
 * during a wait.
 */
#include "kit/Example/ProgressBarWithItemsPreview.h"

#include "engine/core/GameObject.h"
namespace Tessivar::Example {

void ProgressBarWithItemsPreview::Start() {
    _progressBar = GetComponent<ProgressBarWithItems>();
    if (_progressBar) StartCoroutine(Count());
}

engine::Routine ProgressBarWithItemsPreview::Count() {
    while (_progressBar) {
        for (int value = 1; value <= LAST; ++value) {
            if (ProgressBarWithItems* row = _progressBar.Get()) row->SetProgress(value);
            co_await engine::WaitForSeconds{STEP};
        }
        // This second wait leaves the full row showing for 0.6 seconds instead of 0.3.
        co_await engine::WaitForSeconds{STEP};
    }
}

}  // namespace Tessivar::Example
