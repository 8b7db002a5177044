/*
 * Turns slider steps into render scales and passes them to the player data, the attached renderer
 * and the label. The renderer's settings are shared by all rows through one static pointer, so
 * Attach and Apply work without a row.
 */
#include "ui/RenderScaleSetting.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/core/RequiredParts.h"
#include "engine/render/RenderSettings.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "framework/Bootstrap.h"

namespace {

// Holds a borrowed pointer and returns it by reference, so Attach can replace it.
engine::RenderSettings*& Target() {
    static engine::RenderSettings* target = nullptr;
    return target;
}

Veltrum::PlayerData* Player() {
    Veltrum::Bootstrap* bootstrap = Veltrum::Bootstrap::Instance();
    return bootstrap ? bootstrap->GetPlayerData() : nullptr;
}

}  // namespace

void RenderScaleSetting::Start() {
    engine::RequiredParts parts(*this);
    parts.Need(_slider, "_slider");
    // The player data is asked for only when the bootstrap was found.
    if (Veltrum::Bootstrap::Require(parts)) parts.Need(Player(), "PlayerData");
    if (!parts.AllFound()) return;
    _slider->MinValue = 0.0f;
    // Four choices give the steps 0 to 3.
    _slider->MaxValue = static_cast<float>(CHOICES.size() - 1);
    _slider->WholeNumbers = true;
    const float scale = Player()->RenderScale;
    // The listener is added last and the slider set silently, so opening the row never alters the
    // stored scale. A stored 0.7 puts the slider at step 1 (0.75) but still shows 70%.
    _slider->SetValueWithoutNotify(static_cast<float>(StepOf(scale)));
    Show(scale);
    _slider->OnValueChanged.AddListener(this, &RenderScaleSetting::OnValueChanged);
}

void RenderScaleSetting::OnValueChanged(float step) {
    // Rounds and clamps before indexing: step 1.0 gives 0.75, and a step of 5 would give the last
    // choice, 1.0.
    const int index =
        std::clamp(static_cast<int>(std::lround(step)), 0, static_cast<int>(CHOICES.size()) - 1);
    const float scale = CHOICES[static_cast<size_t>(index)];
    Player()->RenderScale = scale;
    Apply(scale);
    Show(scale);
}

void RenderScaleSetting::Attach(engine::RenderSettings* settings) {
    Target() = settings;
    // Without player data yet, the renderer keeps its own scale.
    if (const Veltrum::PlayerData* player = Player()) Apply(player->RenderScale);
}

void RenderScaleSetting::Apply(float scale) {
    // The range is tested in negated form so that NaN, which fails every comparison, is refused
    // too.
    if (!(scale >= Veltrum::PlayerData::LOWEST_RENDER_SCALE && scale <= 1.0f)) {
        engine::Log::Error(engine::Format("render scale {0} refused: a scale lies from {1} to 1", scale,
                                          Veltrum::PlayerData::LOWEST_RENDER_SCALE));
        return;
    }
    if (Target()) Target()->RenderScale = scale;
}

// Starts from full scale and moves only to a strictly nearer choice. For 0.6, step 0 is 0.1 away
// and step 1 is 0.15 away, so the result is 0.
int RenderScaleSetting::StepOf(float scale) {
    int nearest = static_cast<int>(CHOICES.size()) - 1;
    for (size_t i = 0; i < CHOICES.size(); ++i) {
        if (std::abs(CHOICES[i] - scale) < std::abs(CHOICES[static_cast<size_t>(nearest)] - scale))
            nearest = static_cast<int>(i);
    }
    return nearest;
}

void RenderScaleSetting::Show(float scale) const {
    if (_value) _value->Value = engine::Format("{0}%", static_cast<int>(std::lround(scale * 100.0f)));
}
