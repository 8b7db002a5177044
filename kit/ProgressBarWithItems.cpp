/*
 * Keeps a single number and redraws the whole row from it: SetProgress and ResetValues store a
 * value and call Refresh, which clamps it and then picks the picture for each icon.
 */
#include "kit/ProgressBarWithItems.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/ui/Image.h"
#include "kit/Settings.h"

namespace Tessivar {

void ProgressBarWithItems::Start() {
    CheckSetUp();
}

void ProgressBarWithItems::CheckSetUp() const {
    if (!Settings::Load().ShowWarnings) return;
    if (_items.empty()) engine::Log::Error("Progress Bar with Items: items length is 0.");
    if (!_unlockedItemIcon) engine::Log::Error("Progress Bar with Items: unlocked item icon is null.");
    if (!_lockedItemIcon) engine::Log::Error("Progress Bar with Items: locked item icon is null.");
}

void ProgressBarWithItems::SetProgress(int value) {
    _value = value;
    Refresh();
}

void ProgressBarWithItems::ResetValues() {
    _value = 0;
    Refresh();
}

void ProgressBarWithItems::Refresh() {
    // On a row of 5, a value of 7 becomes 5 and -1 becomes 0; an empty row gives 0.
    _value = std::clamp(_value, 0, GetMaxValue());
    for (int i = 0; i < GetMaxValue(); ++i) {
        // An empty slot is skipped but still counts as a place in the row.
        if (engine::Image* item = _items[i].Get())
            item->Sprite = i < _value ? _unlockedItemIcon : _lockedItemIcon;
    }
}

}  // namespace Tessivar
