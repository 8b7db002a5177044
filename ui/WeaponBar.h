#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace engine {
class Image;
class Registry;
class Text;
}  // namespace engine

// The current weapon's icon, ammunition and full load on the match display.
class WeaponBar : public engine::Behaviour {
public:
    void Start() override;
    void OnDestroy() override;
    void OnChangeWeapon();

private:
    friend void RegisterGameUiComponents(engine::Registry& registry);

    engine::Ref<engine::Image> _icon;
    engine::Ref<engine::Text> _ammo;
    engine::Ref<engine::Text> _totalAmmo;
    bool _listening = false;
};
