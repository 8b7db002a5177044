#pragma once

// Weapon class of a blow; selects the column of a bot's damage table. Bullets carry it
// (BulletScript::WeaponType); hits need it without the bullet, so it stands on its own.
enum class WeaponType { MachineGun = 0, Handgun = 1 };
