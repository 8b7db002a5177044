#include "player/PlayerRegistration.h"

#include "engine/core/GameObject.h"
#include "engine/core/Registry.h"
#include "engine/ui/Image.h"
#include "engine/ui/Joystick.h"
#include "player/MobileInput.h"

void RegisterPlayerComponents(engine::Registry& registry) {
    registry.Component<MobileInput>("MobileInput")
        .Field("_input", &MobileInput::_input)
        .Field("_joystick", &MobileInput::_joystick)
        .Field("_running", &MobileInput::_running)
        .Field("MoveAxis", &MobileInput::MoveAxis)
        .Field("StrafeAxis", &MobileInput::StrafeAxis)
        .Field("Run", &MobileInput::Run)
        .Field("Jump", &MobileInput::Jump)
        .Field("Scope", &MobileInput::Scope)
        .Field("Fire", &MobileInput::Fire)
        .Field("Grenade", &MobileInput::Grenade)
        .Field("Reload", &MobileInput::Reload)
        .Field("RotationAxisRaw", &MobileInput::RotationAxisRaw)
        .Field("WeaponId", &MobileInput::WeaponId)
        .Field("IsMobile", &MobileInput::IsMobile)
        .Field("_touchesCount", &MobileInput::_touchesCount)
        .Field("_isJoystickFirst", &MobileInput::_isJoystickFirst)
        .Method("SetInputType", &MobileInput::SetInputType)
        .Method("ChangeInputType", &MobileInput::ChangeInputType)
        .Method("Reset", &MobileInput::Reset)
        .Method("OnFireDown", &MobileInput::OnFireDown)
        .Method("OnFireUp", &MobileInput::OnFireUp)
        .Method("OnReloadDown", &MobileInput::OnReloadDown)
        .Method("OnReloadUp", &MobileInput::OnReloadUp)
        .Method("OnScopeDown", &MobileInput::OnScopeDown)
        .Method("OnScopeUp", &MobileInput::OnScopeUp)
        .Method("OnJumpDown", &MobileInput::OnJumpDown)
        .Method("OnJumpUp", &MobileInput::OnJumpUp)
        .Method("OnGrenadeDown", &MobileInput::OnGrenadeDown)
        .Method("OnGrenadeUp", &MobileInput::OnGrenadeUp)
        .Method("OnChangeWeaponClick", &MobileInput::OnChangeWeaponClick);
}
