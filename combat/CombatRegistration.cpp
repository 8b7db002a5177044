/*
 * Ties the names used in content files to the C++ members of the combat components.
 * RegisterCombatComponents runs the steps one after another on the registry it is given, and
 * nothing is kept here between them. A component is entered under a string, and chained calls then
 * add its fields and methods, each as a string with a member pointer. The compiler checks the
 * pointers but not the strings: renaming a member stops the build here, while altering a string
 * still builds and changes the name content has to use.
 */
#include "combat/CombatRegistration.h"

#include "combat/BodyPart.h"
#include "combat/BotMachineGun.h"
#include "combat/BotSpawner.h"
#include "combat/BulletScript.h"
#include "combat/Character.h"
#include "combat/CharacterHealth.h"
#include "combat/CharacterRagdoll.h"
#include "combat/DamagePopup.h"
#include "combat/EffectLifetime.h"
#include "combat/EffectLight.h"
#include "combat/ExplosiveBarrelScript.h"
#include "combat/FallingCasing.h"
#include "combat/GasTankScript.h"
#include "combat/GrenadeScript.h"
#include "combat/GunRotation.h"
#include "combat/KillPlane.h"
#include "combat/Leaderboard.h"
#include "combat/LeaderboardItem.h"
#include "combat/LeaderboardSystem.h"
#include "combat/TargetScript.h"
#include "engine/animation/Animator.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Registry.h"
#include "engine/graphics/Light.h"
#include "engine/graphics/ParticleSystem.h"
#include "engine/graphics/Sprite.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "framework/GameSystemRegistration.h"

// The rows are written out by hand because C++ does not supply enumerator names here. A new
// enumerator has no name in the registry until it gets a row, and nothing in the build points out
// that it is absent.
void CombatRegistration::RegisterEnums(engine::Registry& registry) {
    registry.Enum<BodyPart::BodyType>({{"Head", BodyPart::BodyType::Head},
                                       {"Arms", BodyPart::BodyType::Arms},
                                       {"Body", BodyPart::BodyType::Body},
                                       {"Legs", BodyPart::BodyType::Legs}});
    registry.Enum<BodyPart::HitterType>(
        {{"Commandos", BodyPart::HitterType::Commandos}, {"Enemy", BodyPart::HitterType::Enemy}});
    // BulletScript's `_weaponType` has this type and starts as MachineGun, so a handgun bullet has
    // to have it set.
    registry.Enum<WeaponType>({{"MachineGun", WeaponType::MachineGun}, {"Handgun", WeaponType::Handgun}});
}

// Character is entered ahead of BotMachineGun, which names it as its base.
void CombatRegistration::RegisterFighters(engine::Registry& registry) {
    // The name drops the underscore, unlike most private fields here. The pointer leads straight
    // to the member, so a value written through it is not held at 0 or above and raises no
    // OnChange.
    registry.Component<CharacterHealth>("CharacterHealth").Field("Health", &CharacterHealth::_health);
    // Its OnHit is pure virtual, so no object can be just a Character; the entry has no fields.
    registry.Component<Character>("Character");
    registry.Component<KillPlane>("KillPlane");
    registry.Component<BodyPart>("BodyPart")
        .Field("character", &BodyPart::character)
        .Field("_bodyType", &BodyPart::_bodyType)
        .Field("_characterType", &BodyPart::_characterType);
    // AutoStart can be set here, but BotSpawner turns it on for each replacement before
    // Initialize, so a template's own value can only stand for bots of the first team.
    registry.Component<BotMachineGun>("BotMachineGun")
        .Base<Character>()
        .Field("_damageTemplate", &BotMachineGun::_damageTemplate)
        .Field("_nameText", &BotMachineGun::_nameText)
        .Field("_killsText", &BotMachineGun::_killsText)
        .Field("Icon", &BotMachineGun::Icon)
        .Field("_bulletTemplate", &BotMachineGun::_bulletTemplate)
        .Field("_casingTemplate", &BotMachineGun::_casingTemplate)
        .Field("_bulletForce", &BotMachineGun::_bulletForce)
        .Field("_lightDuration", &BotMachineGun::_lightDuration)
        .Field("_weaponOffset", &BotMachineGun::_weaponOffset)
        .Field("_maxDistanceToLookingForEnemyBalance", &BotMachineGun::_maxDistanceToLookingForEnemyBalance)
        .Field("_maxShootingDistanceBalance", &BotMachineGun::_maxShootingDistanceBalance)
        .Field("_shootDelayBalance", &BotMachineGun::_shootDelayBalance)
        .Field("_rotationSpeed", &BotMachineGun::_rotationSpeed)
        .Field("_shootClip", &BotMachineGun::_shootClip)
        .Field("_damageSpawnPoint", &BotMachineGun::_damageSpawnPoint)
        .Field("_bulletSpawnPoint", &BotMachineGun::_bulletSpawnPoint)
        .Field("_casingSpawnPoint", &BotMachineGun::_casingSpawnPoint)
        .Field("_muzzleFlashLight", &BotMachineGun::_muzzleFlashLight)
        .Field("_muzzleParticles", &BotMachineGun::_muzzleParticles)
        .Field("_marker", &BotMachineGun::_marker)
        .Field("_gunRotation", &BotMachineGun::_gunRotation)
        .Field("Id", &BotMachineGun::Id)
        .Field("IsCommandos", &BotMachineGun::IsCommandos)
        .Field("AutoStart", &BotMachineGun::AutoStart)
        .Method("StartPlaying", &BotMachineGun::StartPlaying)
        .Method("StopPlaying", &BotMachineGun::StopPlaying);
    // `_maxBots` sets how long the lists must be: a team of 6 needs at least 6 spawn points and 6
    // names, as each is used once. One template is enough, since templates are drawn afresh for
    // each bot. Left at its default of 0, the spawner accepts empty lists and creates nobody.
    registry.Component<BotSpawner>("BotSpawner")
        .Field("_botTemplates", &BotSpawner::_botTemplates)
        .Field("_movementPoints", &BotSpawner::_movementPoints)
        .Field("_spawnPoints", &BotSpawner::_spawnPoints)
        .Field("_maxBots", &BotSpawner::_maxBots)
        .Field("_isCommandos", &BotSpawner::_isCommandos)
        .Field("_botNames", &BotSpawner::_botNames);
}

void CombatRegistration::RegisterPresentation(engine::Registry& registry) {
    registry.Component<GunRotation>("GunRotation").Field("_angles", &GunRotation::_angles);
    // FindRigidbodies clears the list before it gathers, so calling it replaces entries that were
    // set by hand. TurnOn and TurnOff are not entered, so they cannot be reached by name through
    // this registration.
    registry.Component<CharacterRagdoll>("CharacterRagdoll")
        .Field("_rigidbodies", &CharacterRagdoll::_rigidbodies)
        .Method("FindRigidbodies", &CharacterRagdoll::FindRigidbodies);
    // Read once, in Start, to schedule the removal. `_placement` and `_offset` are left out
    // because Start fills them in.
    registry.Component<DamagePopup>("DamagePopup").Field("_destroyTime", &DamagePopup::_destroyTime);
    registry.Component<EffectLifetime>("EffectLifetime").Field("_lifetime", &EffectLifetime::_lifetime);
    // Only the fade time is set here; the starting brightness comes from the Light on the same
    // object. A value of 0 or less puts the light out on the first Update.
    registry.Component<EffectLight>("EffectLight").Field("_fadeTime", &EffectLight::_fadeTime);
    registry.Component<FallingCasing>("FallingCasing")
        .Field("_gravity", &FallingCasing::_gravity)
        .Field("_restHeight", &FallingCasing::_restHeight);
}

void CombatRegistration::RegisterLeaderboard(engine::Registry& registry) {
    // Entered through the framework's helper for game systems instead of registry.Component; its
    // result takes the same chained Field calls.
    Veltrum::RegisterGameSystem<LeaderboardSystem>(registry, "LeaderboardSystem")
        .Field("_leaderboard", &LeaderboardSystem::_leaderboard)
        .Field("_playerIcon", &LeaderboardSystem::_playerIcon);
    registry.Component<Leaderboard>("Leaderboard")
        .Field("_parent", &Leaderboard::_parent)
        .Field("_commandosScore", &Leaderboard::_commandosScore)
        .Field("_enemyScore", &Leaderboard::_enemyScore)
        .Field("_template", &Leaderboard::_template)
        .Field("_maxItemsCount", &Leaderboard::_maxItemsCount);
    registry.Component<LeaderboardItem>("LeaderboardItem")
        .Field("_killsCountText", &LeaderboardItem::_killsCountText)
        .Field("_numberText", &LeaderboardItem::_numberText)
        .Field("_icon", &LeaderboardItem::_icon)
        .Field("_playerPopup", &LeaderboardItem::_playerPopup)
        .Field("_commandosColor", &LeaderboardItem::_commandosColor)
        .Field("_enemyColor", &LeaderboardItem::_enemyColor);
}

void CombatRegistration::RegisterProjectiles(engine::Registry& registry) {
    // `destroyOnImpact` decides which times matter: when true, `minDestroyTime` and
    // `maxDestroyTime` go unused, while `destroyAfter` counts from Start either way. An impact
    // list may stay empty, which means no effect for that surface, but an entry that is present
    // must be set, because the one drawn is dereferenced.
    registry.Component<BulletScript>("BulletScript")
        .Field("BulletBody", &BulletScript::BulletBody)
        .Field("_particle", &BulletScript::_particle)
        .Field("_weaponType", &BulletScript::_weaponType)
        .Field("destroyAfter", &BulletScript::destroyAfter)
        .Field("destroyOnImpact", &BulletScript::destroyOnImpact)
        .Field("minDestroyTime", &BulletScript::minDestroyTime)
        .Field("maxDestroyTime", &BulletScript::maxDestroyTime)
        .Field("bloodImpactTemplates", &BulletScript::bloodImpactTemplates)
        .Field("metalImpactTemplates", &BulletScript::metalImpactTemplates)
        .Field("dirtImpactTemplates", &BulletScript::dirtImpactTemplates)
        .Field("concreteImpactTemplates", &BulletScript::concreteImpactTemplates)
        .Field("ShooterType", &BulletScript::ShooterType)
        .Field("Shooter", &BulletScript::Shooter);
    // Some of these are running state as well as settings. `randomTime` is overwritten on each
    // Update from `minTime` and `maxTime`, so set those two to change the delay. Setting `explode`
    // makes the barrel go off without being shot, and setting `routineStarted` keeps it from ever
    // starting its blast.
    registry.Component<ExplosiveBarrelScript>("ExplosiveBarrelScript")
        .Field("randomTime", &ExplosiveBarrelScript::randomTime)
        .Field("routineStarted", &ExplosiveBarrelScript::routineStarted)
        .Field("explode", &ExplosiveBarrelScript::explode)
        .Field("explosionTemplate", &ExplosiveBarrelScript::explosionTemplate)
        .Field("destroyedBarrelTemplate", &ExplosiveBarrelScript::destroyedBarrelTemplate)
        .Field("minTime", &ExplosiveBarrelScript::minTime)
        .Field("maxTime", &ExplosiveBarrelScript::maxTime)
        .Field("explosionRadius", &ExplosiveBarrelScript::explosionRadius)
        .Field("explosionForce", &ExplosiveBarrelScript::explosionForce)
        .Field("Shooter", &ExplosiveBarrelScript::Shooter);
    registry.Component<GrenadeScript>("GrenadeScript")
        .Field("grenadeTimer", &GrenadeScript::grenadeTimer)
        .Field("explosionTemplate", &GrenadeScript::explosionTemplate)
        .Field("radius", &GrenadeScript::radius)
        .Field("power", &GrenadeScript::power)
        .Field("minimumForce", &GrenadeScript::minimumForce)
        .Field("maximumForce", &GrenadeScript::maximumForce)
        .Field("throwForce", &GrenadeScript::throwForce)
        .Field("impactSound", &GrenadeScript::impactSound)
        .Field("Shooter", &GrenadeScript::Shooter);
}

void CombatRegistration::RegisterProps(engine::Registry& registry) {
    // A bullet sets `isHit` only if the object also has the tag "Target"; the component alone is
    // not enough.
    registry.Component<TargetScript>("TargetScript")
        .Field("randomTime", &TargetScript::randomTime)
        .Field("routineStarted", &TargetScript::routineStarted)
        .Field("isHit", &TargetScript::isHit)
        .Field("minTime", &TargetScript::minTime)
        .Field("maxTime", &TargetScript::maxTime)
        .Field("upSound", &TargetScript::upSound)
        .Field("downSound", &TargetScript::downSound)
        .Field("audioSource", &TargetScript::audioSource);
    // As with the target, a bullet reaches `isHit` only through the tag, here "GasTank".
    registry.Component<GasTankScript>("GasTankScript")
        .Field("randomRotationValue", &GasTankScript::randomRotationValue)
        .Field("randomValue", &GasTankScript::randomValue)
        .Field("routineStarted", &GasTankScript::routineStarted)
        .Field("isHit", &GasTankScript::isHit)
        .Field("explosionTemplate", &GasTankScript::explosionTemplate)
        .Field("destroyedGasTankTemplate", &GasTankScript::destroyedGasTankTemplate)
        .Field("explosionTimer", &GasTankScript::explosionTimer)
        .Field("rotationSpeed", &GasTankScript::rotationSpeed)
        .Field("maxRotationSpeed", &GasTankScript::maxRotationSpeed)
        .Field("moveSpeed", &GasTankScript::moveSpeed)
        .Field("audioPitchIncrease", &GasTankScript::audioPitchIncrease)
        .Field("explosionRadius", &GasTankScript::explosionRadius)
        .Field("explosionForce", &GasTankScript::explosionForce)
        .Field("lightObject", &GasTankScript::lightObject)
        .Field("flameParticles", &GasTankScript::flameParticles)
        .Field("smokeParticles", &GasTankScript::smokeParticles)
        .Field("flameSound", &GasTankScript::flameSound)
        .Field("impactSound", &GasTankScript::impactSound)
        .Field("audioHasPlayed", &GasTankScript::audioHasPlayed);
}

// The components befriend CombatRegistration, not this function, so pointers to private members
// have to be named inside its static functions. A new component belongs in one of those steps, and
// a new step takes effect only once it is called here.
void RegisterCombatComponents(engine::Registry& registry) {
    // Enums come first, so their names are in place before components with fields of those types,
    // such as BulletScript, are entered.
    CombatRegistration::RegisterEnums(registry);
    CombatRegistration::RegisterFighters(registry);
    CombatRegistration::RegisterPresentation(registry);
    CombatRegistration::RegisterLeaderboard(registry);
    CombatRegistration::RegisterProjectiles(registry);
    CombatRegistration::RegisterProps(registry);
}
