#pragma once

#include <array>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace engine {
class Registry;
class Slider;
class Text;
struct RenderSettings;
}  // namespace engine

// The settings row for the render scale: a slider of steps, one per offered scale, and the scale
// shown in per cent beside it. A step changes the player's setting and the running renderer at
// once; it is stored with the other settings when the pause panel closes.
class RenderScaleSetting : public engine::Behaviour {
public:
    // The offered scales, from the lowest to full scale.
    static constexpr std::array<float, 4> CHOICES{0.5f, 0.75f, 0.85f, 1.0f};

    void Start() override;

    void OnValueChanged(float step);

    // The renderer's settings the scale goes to (nullptr: none, as when playing headless); the
    // player's stored scale applies at once when the player data is there.
    static void Attach(engine::RenderSettings* settings);
    // Sets the scale of the attached renderer; refuses, with an error naming it, a scale outside
    // the lowest scale to 1.
    static void Apply(float scale);
    // The step of CHOICES nearest to `scale`.
    static int StepOf(float scale);

private:
    friend void RegisterGameUiComponents(engine::Registry& registry);

    void Show(float scale) const;

    engine::Ref<engine::Slider> _slider;
    engine::Ref<engine::Text> _value;
};
