/*
 * Copies the weapon's icon and ammunition from the game data to the display at each change event.
 * Start subscribes and OnDestroy unsubscribes.
 */
#include "ui/WeaponBar.h"

#include <string>

#include "engine/core/RequiredParts.h"
#include "engine/graphics/Sprite.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "framework/Bootstrap.h"

void WeaponBar::Start() {
    engine::RequiredParts parts(*this);
    Veltrum::Bootstrap* bootstrap = Veltrum::Bootstrap::Require(parts);
    if (!parts.AllFound()) return;
    bootstrap->GetGameData()->OnChangeWeapon.AddListener(this, &WeaponBar::OnChangeWeapon);
    _listening = true;
}

void WeaponBar::OnDestroy() {
    // The game data outlives the map scene this widget belongs to.
    const Veltrum::Bootstrap* bootstrap = Veltrum::Bootstrap::Instance();
    // Removes only a subscription that was made, so no event reaches a destroyed widget.
    if (_listening && bootstrap)
        bootstrap->GetGameData()->OnChangeWeapon.RemoveListener(this, &WeaponBar::OnChangeWeapon);
}

// The event carries no values, so the game data must be up to date before it is raised.
void WeaponBar::OnChangeWeapon() {
    const Veltrum::GameData& game = *Veltrum::Bootstrap::Instance()->GetGameData();
    if (_icon) _icon->Sprite = game.WeaponIcon;
    if (_ammo) _ammo->Value = std::to_string(game.WeaponAmmo);
    if (_totalAmmo) _totalAmmo->Value = std::to_string(game.WeaponTotalAmmo);
}
