/*
 * Holds a currency's count and writes it to the label as decimal text; at start it reports unset
 * references if warnings are switched on.
 */
#include "kit/ResourceCounter.h"

#include <algorithm>
#include <string>

#include "engine/core/Log.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "kit/Settings.h"

namespace Tessivar {

void ResourceCounter::Start() {
    CheckSetUp();
}

void ResourceCounter::CheckSetUp() const {
    if (!Settings::Load().ShowWarnings) return;
    if (!_text) engine::Log::Error("Resource Counter: counter text is null.");
    if (!_image) engine::Log::Error("Resource Counter: icon image is null.");
    if (!_icon) engine::Log::Error("Resource Counter: icon sprite is null.");
}

void ResourceCounter::SetValue(int value) {
    // Stored even when there is no label; -5 is kept and shown as 0.
    _value = std::max(0, value);
    if (engine::Text* text = _text.Get()) text->Value = std::to_string(_value);
}

}  // namespace Tessivar
