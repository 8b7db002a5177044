/*
 * Reads the on-screen stick and the touches on each update in touch mode and leaves the results in
 * public fields for other code to read. In desktop mode Update returns at once, so those fields
 * keep their last values until Reset or a handler changes them. CheckTouches compares the touch
 * count with that of its previous call to tell a stick finger from a look finger.
 */
#include "player/MobileInput.h"

#include <algorithm>
#include <glm/geometric.hpp>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/RequiredParts.h"
#include "engine/input/Cursor.h"
#include "engine/input/Input.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/Joystick.h"

namespace {

// Controls on this layer keep the finger on them from turning the view.
constexpr const char* LOOK_BLOCKING_LAYER = "RaycastTarget";

}  // namespace

void MobileInput::Awake() {
    Instance = this;
}

void MobileInput::Start() {
    engine::RequiredParts parts(*this);
    parts.Need(_input, "_input").Need(_joystick, "_joystick").Need(_running, "_running");
    parts.AllFound();
}

void MobileInput::Update() {
    if (!IsMobile) return;
    MoveAxis = _joystick->Horizontal();
    StrafeAxis = _joystick->Vertical();
    CheckTouches();
    Run = _joystick->Vertical() > RUN_THRESHOLD;
    _running->SetEnabled(Run);
}

// The flag is ignored, so pausing and resuming both release the inputs.
void MobileInput::OnApplicationPause(bool) {
    Reset();
}

void MobileInput::SetInputType() {
    // The mode flips first because both cursor settings below read the new IsMobile.
    ChangeInputType();
    engine::Cursor::SetVisible(IsMobile);
    engine::Cursor::SetLockState(IsMobile ? engine::CursorLockMode::None : engine::CursorLockMode::Locked);
}

void MobileInput::ChangeInputType() {
    IsMobile = !IsMobile;
    if (_input) _input->SetActive(IsMobile);
}

void MobileInput::Reset() {
    MoveAxis = 0.0f;
    StrafeAxis = 0.0f;
    Run = false;
    Jump = false;
    Scope = false;
    Fire = false;
    Grenade = false;
    Reload = false;
    RotationAxisRaw = engine::Vector2(0.0f);
    WeaponId = 0;
}

void MobileInput::CheckTouches() {
    const int count = engine::Input::TouchCount();
    // Judged only when the count changes, so the verdict lasts for the finger's stay; dropping
    // from two touches to one judges the remaining finger afresh.
    if (count != _touchesCount) {
        _touchesCount = count;
        // A lone finger that lands while the stick is already deflected is the stick's finger.
        if (count == 1) _isJoystickFirst = glm::length(_joystick->Direction()) != 0.0f;
    }
    if (count == 1 && !_isJoystickFirst) {
        RotationAxisRaw = engine::Input::GetTouch(0).DeltaPosition;
    } else if (count == 2) {
        LookWithFreeFinger();
    } else {
        // No finger, a lone stick finger, or three and more: the view stops turning.
        RotationAxisRaw = engine::Vector2(0.0f);
    }
}

void MobileInput::LookWithFreeFinger() {
    int look = -1;
    // With both fingers free the higher index wins, so touch 1 turns the view.
    for (int i = 0; i < 2; ++i) {
        if (!IsPointerOverUIElement(i)) look = i;
    }
    // Both fingers on controls: the view keeps last frame's turn.
    if (look >= 0) RotationAxisRaw = engine::Input::GetTouch(look).DeltaPosition;
}

std::vector<engine::RaycastResult> MobileInput::GetEventSystemRaycastResults(int touchId) const {
    std::vector<engine::RaycastResult> results;
    if (const engine::EventSystem* events = engine::EventSystem::Current()) {
        events->RaycastAll(engine::Input::GetTouch(touchId).Position, results);
    }
    return results;
}

bool MobileInput::IsPointerOverUIElement(int touchId) const {
    const int layer = engine::Engine::Current().Settings().LayerByName(LOOK_BLOCKING_LAYER);
    // Without that layer in the settings, no control blocks looking.
    if (layer < 0) return false;
    const std::vector<engine::RaycastResult> hits = GetEventSystemRaycastResults(touchId);
    return std::any_of(hits.begin(), hits.end(), [layer](const engine::RaycastResult& hit) {
        return hit.Target && hit.Target->Layer() == layer;
    });
}
