#pragma once

#include <string>

#include "engine/core/Ref.h"
#include "kit/UIElement.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

namespace Tessivar {

// A line that fills from left to right, either as a filled image or by pulling in the right edge
// of its rectangle, with an optional number label.
class ProgressBar : public UIElement {
public:
    // The largest maximum a bar takes.
    static constexpr float MAX_VALUE_LIMIT = 2147483648.0f;

    // True: the line is _image; false: the image on the bar's own object, taken at start.
    bool _setImageManually = false;
    engine::Ref<engine::Image> _image;
    bool _useText = false;
    engine::Ref<engine::Text> _text;
    // The label shows the value and the maximum instead of the value alone.
    bool _isHealthBar = false;
    // {0} the value, {1} the maximum (health-bar mode only), both as whole numbers.
    std::string _textFormat = "{0}text";
    float _maxValue = 1.0f;
    float _value = 1.0f;
    // Full width of the line, measured once; 0 until then.
    float _width = 0.0f;

    void Start() override;

    // Shows `value` out of `maxValue`; neither is stored.
    void SetProgress(float value, float maxValue);
    // Empties the fill and the label; a width-mode line keeps its length.
    void ResetValues();

protected:
    void OnShow() override { ResetValues(); }
    void OnHide() override { ResetValues(); }

private:
    void CheckSetUp() const;
    void MeasureLine(engine::Image& line);
    void PullInRightEdge(engine::Image& line, float ratio);
    void ShowNumbers(float value, float maxValue);
};

}  // namespace Tessivar
