/*
 * Turns a value and its maximum into a ratio for the line and whole numbers for the label.
 * SetProgress drives both: a filled image takes the ratio as its fill amount, any other image has
 * its right edge moved, which needs the line's full width. Start measures that width and shows the
 * scene's values for an image that is not filled, and showing or hiding the bar resets it.
 */
#include "kit/ProgressBar.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "engine/core/Format.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "kit/Settings.h"

namespace Tessivar {
namespace {

// Toward zero, as a whole number; values beyond what a label can mean are held at the limits.
int64_t Truncated(float value) {
    constexpr double LIMIT = 9007199254740992.0;  // 2^53, exact in a double
    if (std::isnan(value)) return 0;
    // Clamped before the cast because converting a double outside the range of int64_t is
    // undefined.
    return static_cast<int64_t>(std::clamp(std::trunc(static_cast<double>(value)), -LIMIT, LIMIT));
}

// A bar without a usable maximum shows nothing rather than a broken line.
float Ratio(float value, float maxValue) {
    // Written as a negation so that a NaN maximum is caught too.
    if (!(maxValue > 0.0f)) return 0.0f;
    const float ratio = (1.0f / maxValue) * value;
    // A maximum as tiny as 1e-40 makes the reciprocal infinite, and the ratio is then 0.
    return std::isfinite(ratio) ? ratio : 0.0f;
}

}  // namespace

void ProgressBar::Start() {
    CheckSetUp();
    if (!_setImageManually) _image = GetComponent<engine::Image>();
    engine::Image* line = _image.Get();
    if (!line || line->IsFilled()) return;
    MeasureLine(*line);
    // The maximum is limited first, since it is the upper bound for the value on the next line.
    _maxValue = std::clamp(_maxValue, 0.0f, MAX_VALUE_LIMIT);
    _value = std::clamp(_value, 0.0f, _maxValue);
    SetProgress(_value, _maxValue);
}

void ProgressBar::CheckSetUp() const {
    if (!Settings::Load().ShowWarnings) return;
    if (_setImageManually && !_image) engine::Log::Error("Progress Bar: progress line is null.");
    if (_useText && !_text) engine::Log::Error("Progress Bar: text is null.");
}

void ProgressBar::MeasureLine(engine::Image& line) {
    engine::RectTransform* rect = line.GetRectTransform();
    if (!rect) return;
    // The right edge goes back to its anchor before measuring; a line shortened in the scene would
    // otherwise give too small a full width.
    rect->SetOffsetMax(engine::Vector2(0.0f));
    _width = rect->LocalRect().Width();
}

void ProgressBar::SetProgress(float value, float maxValue) {
    const float ratio = Ratio(value, maxValue);
    if (engine::Image* line = _image.Get()) {
        if (line->IsFilled()) {
            line->SetFillAmount(ratio);
        } else {
            PullInRightEdge(*line, ratio);
        }
    }
    ShowNumbers(value, maxValue);
}

void ProgressBar::PullInRightEdge(engine::Image& line, float ratio) {
    engine::RectTransform* rect = line.GetRectTransform();
    if (!rect) return;
    // Measures here when SetProgress comes before Start has done so.
    if (_width == 0.0f) _width = rect->LocalRect().Width();
    // With a width of 200 and a ratio of 0.25 the edge goes to -(200 - 50) = -150; at a ratio of 1
    // it is at 0.
    rect->SetOffsetMax(engine::Vector2(-(_width - ratio * _width), 0.0f));
}

void ProgressBar::ShowNumbers(float value, float maxValue) {
    engine::Text* label = _text.Get();
    if (!label) return;
    // A label that is set but switched off is cleared, so that text from the scene does not stay
    // on it.
    if (!_useText) {
        label->Value.clear();
    } else if (_isHealthBar) {
        label->Value = engine::Format(_textFormat, Truncated(value), Truncated(maxValue));
    } else {
        label->Value = engine::Format(_textFormat, Truncated(value));
    }
}

void ProgressBar::ResetValues() {
    if (engine::Image* line = _image.Get()) line->SetFillAmount(0.0f);
    if (engine::Text* label = _text.Get()) label->Value.clear();
}

}  // namespace Tessivar
