/*
 * Sets the cursor and the UI's key navigation afresh each frame from the game state, so a pause or
 * state change needs no notification.
 */
#include "ui/CursorGuard.h"

#include "engine/input/Cursor.h"
#include "engine/ui/EventSystem.h"
#include "framework/Bootstrap.h"
#include "player/MobileInput.h"

bool CursorGuard::Playing() {
    const Veltrum::Bootstrap* bootstrap = Veltrum::Bootstrap::Instance();
    // Before the game data exists this counts as not playing, which leaves the cursor free.
    if (!bootstrap || !bootstrap->GetGameData()) return false;
    return bootstrap->GetCurrentGamestateID() == Veltrum::GameStateID::Game &&
           !bootstrap->GetGameData()->IsPaused;
}

bool CursorGuard::MouseLook() {
    return Playing() && MobileInput::Instance && !MobileInput::Instance->IsMobile;
}

void CursorGuard::LateUpdate() {
    const bool look = MouseLook();
    engine::Cursor::SetVisible(!look);
    engine::Cursor::SetLockState(look ? engine::CursorLockMode::Locked : engine::CursorLockMode::None);
    if (engine::EventSystem* events = engine::EventSystem::Current())
        events->SetNavigationEnabled(!Playing());
}
