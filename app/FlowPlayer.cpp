/*
 * Plays the game frame by frame through the step callback, counting frames so that elapsed time is
 * game time and not wall time. StepUntil waits for a condition, and Click spreads a button press
 * over three frames of pointer input. The static queries look up the framework and its screens
 * afresh on each call, and answer quietly while these do not exist.
 */
#include "app/FlowPlayer.h"

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/input/ScriptedInput.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "framework/Bootstrap.h"
#include "match/MenuUIScreen.h"
#include "match/SceneLoaderSystem.h"
#include "ui/ResultUIScreen.h"

FlowPlayer::FlowPlayer(std::function<void()> step, engine::ScriptedInput& input, float frameTime)
    : _step(std::move(step)), _input(input), _frameTime(frameTime) {}

void FlowPlayer::Frame() {
    _step();
    ++_frames;
}

bool FlowPlayer::StepUntil(const std::function<bool()>& done, double seconds) {
    // Rounded up to whole frames: 0.51 s at 60 frames per second is 30.6, so at most 31 frames
    // run. A condition that already holds costs no frame.
    const auto frames = static_cast<long long>(std::ceil(seconds / _frameTime));
    for (long long i = 0; i < frames; ++i) {
        if (done()) return true;
        Frame();
    }
    return done();
}

bool FlowPlayer::Click(engine::Button& button) {
    const auto* rect = button.GetGameObject()->GetComponent<engine::RectTransform>();
    if (!rect || !button.GetGameObject()->ActiveInHierarchy()) return false;
    // The frames stepped below may destroy the button, so it is tested through a Ref before it is
    // read again.
    const engine::Ref<engine::Button> target(&button);
    _input.MoveMouseTo(rect->ScreenRect().Center());
    Frame();
    _input.PressMouseButton(0);
    Frame();
    // Read while the mouse button is still down. The release follows either way, so no button
    // stays held after a failed click.
    const bool pressed = target && target->IsPressed();
    _input.ReleaseMouseButton(0);
    Frame();
    return pressed;
}

Veltrum::GameStateID FlowPlayer::State() {
    const Veltrum::Bootstrap* bootstrap = Veltrum::Bootstrap::Instance();
    return bootstrap ? bootstrap->GetCurrentGamestateID() : Veltrum::GameStateID::Menu;
}

MenuUIScreen* FlowPlayer::Menu() {
    const Veltrum::Bootstrap* bootstrap = Veltrum::Bootstrap::Instance();
    if (!bootstrap || bootstrap->systems.empty()) return nullptr;
    return bootstrap->GetSystem<SceneLoaderSystem>()->MenuScreen();
}

bool FlowPlayer::MenuReady() {
    const MenuUIScreen* menu = Menu();
    const engine::Button* first = menu ? menu->MapButton(MenuUIScreen::FIRST_MAP) : nullptr;
    // A non-null `first` implies a non-null `menu`, so the IsLoading call depends on this order of
    // tests.
    return State() == Veltrum::GameStateID::Menu && first && first->GetGameObject()->ActiveInHierarchy() &&
           !menu->IsLoading() && !engine::SceneManager::Current().LoadPending();
}

bool FlowPlayer::InResult() {
    const Veltrum::GameStateID state = State();
    return state == Veltrum::GameStateID::Win || state == Veltrum::GameStateID::Lost ||
           state == Veltrum::GameStateID::Draw;
}

ResultUIScreen* FlowPlayer::OpenResult() {
    if (!InResult()) return nullptr;
    for (ResultUIScreen* screen : engine::Engine::Current().FindObjectsOfType<ResultUIScreen>()) {
        if (screen->screen && screen->screen->ActiveSelf()) return screen;
    }
    return nullptr;
}
