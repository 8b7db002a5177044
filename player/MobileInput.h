#pragma once

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Vector.h"
#include "engine/ui/RaycastResult.h"

namespace engine {
class GameObject;
class Image;
class Joystick;
}  // namespace engine

// The player's input record. In touch mode it turns the on-screen stick, the on-screen buttons
// and finger drags into the values the controller and the weapons read each frame; in desktop
// mode it leaves them alone and the readers take keyboard and mouse input themselves.
class MobileInput : public engine::Behaviour {
public:
    // A stick pushed forward beyond this runs.
    static constexpr float RUN_THRESHOLD = 0.8f;

    engine::Ref<engine::GameObject> _input;
    engine::Ref<engine::Joystick> _joystick;
    engine::Ref<engine::Image> _running;

    // Sideways movement, right positive (the stick's horizontal deflection).
    float MoveAxis = 0.0f;
    // Forward movement, forward positive (the stick's vertical deflection).
    float StrafeAxis = 0.0f;
    bool Run = false;
    bool Jump = false;
    bool Scope = false;
    bool Fire = false;
    bool Grenade = false;
    bool Reload = false;
    // The look finger's movement since the previous frame, in screen pixels, y up.
    engine::Vector2 RotationAxisRaw{0.0f};
    // 0 the automatic gun, 1 the handgun.
    int WeaponId = 0;
    bool IsMobile = false;

    // The instance created last; empty once it is gone.
    static inline engine::Ref<MobileInput> Instance;

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnApplicationPause(bool paused) override;

    // Flips the input mode once and sets the on-screen controls and the cursor to match.
    void SetInputType();
    void ChangeInputType();
    // Releases every held input and selects the first weapon; the mode stays.
    void Reset();

    void OnFireDown() { Fire = true; }
    void OnFireUp() { Fire = false; }
    void OnReloadDown() { Reload = true; }
    void OnReloadUp() { Reload = false; }
    void OnScopeDown() { Scope = true; }
    void OnScopeUp() { Scope = false; }
    void OnJumpDown() { Jump = true; }
    void OnJumpUp() { Jump = false; }
    void OnGrenadeDown() { Grenade = true; }
    void OnGrenadeUp() { Grenade = false; }
    void OnChangeWeaponClick() { WeaponId = WeaponId == 0 ? 1 : 0; }

    // Whether the touch with this index lies over a control that keeps its finger from looking.
    bool IsPointerOverUIElement(int touchId) const;
    std::vector<engine::RaycastResult> GetEventSystemRaycastResults(int touchId) const;

    int _touchesCount = 0;
    bool _isJoystickFirst = false;

private:
    void CheckTouches();
    void LookWithFreeFinger();
};
