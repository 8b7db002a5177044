/*
 * Measures two per-frame costs of the interface: finding what lies under a screen point, and
 * polling input. The first benchmark builds a fixed canvas, ticks the engine once and then repeats
 * the same raycast, so the layout does not change between iterations. The second scripts new key,
 * mouse and finger input before each poll. Both call the measured code directly rather than
 * through a full engine tick.
 */
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Registry.h"
#include "engine/core/Screen.h"
#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "engine/input/ScriptedInput.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiRegistration.h"

namespace engine {
namespace {

// Both anchors get the same point, so the size passed in is a fixed one and not an addition to a
// stretched parent. BuildCanvas calls this before it adds an Image, Text or Button, so the
// rectangle is already set when they arrive.
RectTransform* AddRect(GameObject* object, const Vector2& position, const Vector2& size) {
    auto* rect = object->AddComponent<RectTransform>();
    rect->AnchorMin = rect->AnchorMax = Vector2(0.0f);
    rect->AnchoredPosition = position;
    rect->SizeDelta = size;
    return rect;
}

// A HUD-like canvas of 200 elements: 40 panels of a label and three buttons with icons.
void BuildCanvas(Engine& engine) {
    GameObject* root = engine.CreateObject("Canvas", nullptr, nullptr);
    root->AddComponent<Canvas>()->ScaleMode = CanvasScaleMode::ScaleWithScreenSize;
    for (int panel = 0; panel < 40; ++panel) {
        GameObject* group = engine.CreateObject("panel", root->GetTransform(), nullptr);
        // Panels are 300 wide but only 15 apart, so they overlap heavily: a point in the middle of
        // the row lies under about twenty of them, which gives the raycast a long list of hits.
        AddRect(group, {100.0f + 15.0f * panel, 300.0f}, {300.0f, 300.0f});
        group->AddComponent<Image>();
        GameObject* label = engine.CreateObject("label", group->GetTransform(), nullptr);
        AddRect(label, {150.0f, 280.0f}, {200.0f, 20.0f});
        label->AddComponent<Text>()->Value = "<color=orange>Kills</color>";
        for (int b = 0; b < 3; ++b) {
            GameObject* button = engine.CreateObject("button", group->GetTransform(), nullptr);
            // Centres at 60, 150 and 240 with a width of 80 leave gaps of 10 between the buttons.
            AddRect(button, {60.0f + 90.0f * b, 150.0f}, {80.0f, 80.0f});
            button->AddComponent<Image>();
            button->AddComponent<Button>();
        }
    }
}

void BM_HitListOf200Elements(benchmark::State& state) {
    // The canvas scales with the screen, so the size is set before anything is built or ticked.
    Screen::SetSize(1280, 720);
    Engine engine;
    RegisterUiComponents(Registry::Instance());
    BuildCanvas(engine);
    engine.Tick(1.0f / 60.0f);
    std::vector<RaycastResult> hits;
    for (auto _ : state) {
        GraphicRaycaster::RaycastAll({400.0f, 300.0f}, hits);
        benchmark::DoNotOptimize(hits.data());
    }
    // Read after the loop, so this is the list as the last raycast left it.
    state.counters["hits"] = static_cast<double>(hits.size());
}
BENCHMARK(BM_HitListOf200Elements);

// One input step with keys, the mouse and two fingers changing every frame.
void BM_InputPollOneFrame(benchmark::State& state) {
    Engine engine;
    ScriptedInput& input = ScriptedInput::Install(engine);
    engine.Tick(1.0f / 60.0f);
    // Both fingers go down once and stay down; the loop then moves finger 0 and leaves finger 1 in
    // place.
    input.FingerDown(0, {100.0f, 100.0f});
    input.FingerDown(1, {900.0f, 300.0f});
    auto* system = engine.GetModule<InputSystem>();
    float x = 0.0f;
    bool pressed = false;
    for (auto _ : state) {
        x += 1.0f;
        // The key alternates, so each poll sees a change: W goes down on the first pass, with
        // finger 0 at x = 101, and up on the second, at x = 102.
        pressed = !pressed;
        if (pressed) {
            input.PressKey(KeyCode::W);
        } else {
            input.ReleaseKey(KeyCode::W);
        }
        input.MoveMouseBy({1.0f, -1.0f});
        input.FingerMoveTo(0, {100.0f + x, 100.0f});
        // Polling comes after the scripted changes and before the axis is read, so the lookup
        // follows this pass's input.
        system->PollInput();
        benchmark::DoNotOptimize(Input::GetAxis("Vertical"));
    }
}
BENCHMARK(BM_InputPollOneFrame);

}  // namespace
}  // namespace engine
