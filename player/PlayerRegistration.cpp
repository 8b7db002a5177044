/*
 * Describes the player's components and records to the engine's registry, pairing a string name
 * with a member pointer for each bound field and method. RegisterPlayerComponents is the entry
 * point and runs six helpers in a fixed order: records go in ahead of the components that hold
 * them, and the weapon base ahead of the two guns. The compiler checks the pointers but not the
 * strings, so a misspelt string still builds. Renaming a C++ member forces a change to its pointer
 * here, while the string can stay as it is for whatever looks it up.
 */
#include "player/PlayerRegistration.h"

#include "combat/CharacterHealth.h"
#include "engine/animation/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Registry.h"
#include "engine/graphics/Camera.h"
#include "engine/graphics/Light.h"
#include "engine/graphics/MeshRenderer.h"
#include "engine/graphics/ParticleSystem.h"
#include "engine/graphics/SpriteRenderer.h"
#include "engine/ui/Image.h"
#include "engine/ui/Joystick.h"
#include "engine/ui/Text.h"
#include "player/AutomaticGunScriptVrek.h"
#include "player/DiedUIScreen.h"
#include "player/FpsController.h"
#include "player/HandgunScriptVrek.h"
#include "player/LookAtCamera.h"
#include "player/MobileInput.h"
#include "player/Player.h"
#include "player/PlayerRespawner.h"
#include "player/SpawnShieldTrigger.h"

namespace {

using FPSControllerVrek::FpsController;

// The underscored members bound here are public in the class because a pointer to a private member
// would not compile in this function. Instance is static, so it has no member pointer and does not
// appear.
void RegisterMobileInput(engine::Registry& registry) {
    // References, current input values and the touch bookkeeping are all bound as fields. The
    // methods bound here take no arguments and return nothing. The Down and Up handlers come in
    // pairs: a button given only its Down handler would leave its flag set until Reset.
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

void RegisterController(engine::Registry& registry) {
    // Goes in ahead of FpsController, whose input field is bound below. The struct is nested in
    // the controller, but it is registered under its short name alone.
    registry.Record<FpsController::FpsInput>("FpsInput")
        .Field("rotateX", &FpsController::FpsInput::rotateX)
        .Field("rotateY", &FpsController::FpsInput::rotateY)
        .Field("move", &FpsController::FpsInput::move)
        .Field("strafe", &FpsController::FpsInput::strafe)
        .Field("run", &FpsController::FpsInput::run)
        .Field("jump", &FpsController::FpsInput::jump);
    // Base<Character> links the controller to its parent type. The field strings repeat the
    // members' C++ spelling here and in the other helpers, so a string that differs from its
    // pointer stands out.
    registry.Component<FpsController>("FpsController")
        .Base<Character>()
        .Field("weapons", &FpsController::weapons)
        .Field("arms", &FpsController::arms)
        .Field("armPosition", &FpsController::armPosition)
        .Field("walkingSound", &FpsController::walkingSound)
        .Field("runningSound", &FpsController::runningSound)
        .Field("movementSmoothness", &FpsController::movementSmoothness)
        .Field("jumpForce", &FpsController::jumpForce)
        .Field("mobileMouseSensitivityX", &FpsController::mobileMouseSensitivityX)
        .Field("mobileMouseSensitivityY", &FpsController::mobileMouseSensitivityY)
        .Field("mobileRotationSmoothness", &FpsController::mobileRotationSmoothness)
        .Field("minVerticalAngle", &FpsController::minVerticalAngle)
        .Field("maxVerticalAngle", &FpsController::maxVerticalAngle)
        .Field("input", &FpsController::input);
}

// Registers the structs that group a weapon's prefabs, spawn points, sounds and attachment
// renderers. A member added to one of them needs its own Field line here before it can be reached
// by name.
void RegisterWeaponRecords(engine::Registry& registry) {
    // The lower-case name belongs to the record type; the weapon's field is bound separately in
    // RegisterWeaponBase as Templates. The same split applies to spawnpoints and soundClips, so
    // the capital letter tells type and field apart.
    registry.Record<PlayerWeapon::templates>("templates")
        .Field("bulletTemplate", &PlayerWeapon::templates::bulletTemplate)
        .Field("casingTemplate", &PlayerWeapon::templates::casingTemplate)
        .Field("grenadeTemplate", &PlayerWeapon::templates::grenadeTemplate);
    // This list starts with the casing and the one above with the bullet. Each string is paired
    // with its own pointer, so the two lists need not run in parallel.
    registry.Record<PlayerWeapon::spawnpoints>("spawnpoints")
        .Field("casingSpawnPoint", &PlayerWeapon::spawnpoints::casingSpawnPoint)
        .Field("bulletSpawnPoint", &PlayerWeapon::spawnpoints::bulletSpawnPoint)
        .Field("grenadeSpawnPoint", &PlayerWeapon::spawnpoints::grenadeSpawnPoint);
    registry.Record<PlayerWeapon::soundClips>("soundClips")
        .Field("shootSound", &PlayerWeapon::soundClips::shootSound)
        .Field("silencerShootSound", &PlayerWeapon::soundClips::silencerShootSound)
        .Field("reloadSoundOutOfAmmo", &PlayerWeapon::soundClips::reloadSoundOutOfAmmo)
        .Field("reloadSoundAmmoLeft", &PlayerWeapon::soundClips::reloadSoundAmmoLeft)
        .Field("aimSound", &PlayerWeapon::soundClips::aimSound);
    using Rifle = AutomaticGunScriptVrek::weaponAttachmentRenderers;
    // Both guns declare a nested struct called weaponAttachmentRenderers. The automatic gun's
    // keeps that name here, and the pistol's gets a different one below, because one name could
    // not tell the two layouts apart.
    registry.Record<Rifle>("weaponAttachmentRenderers")
        .Field("scope1Renderer", &Rifle::scope1Renderer)
        .Field("scope2Renderer", &Rifle::scope2Renderer)
        .Field("scope3Renderer", &Rifle::scope3Renderer)
        .Field("scope4Renderer", &Rifle::scope4Renderer)
        .Field("ironSightsRenderer", &Rifle::ironSightsRenderer)
        .Field("silencerRenderer", &Rifle::silencerRenderer)
        .Field("scope1RenderMesh", &Rifle::scope1RenderMesh)
        .Field("scope2RenderMesh", &Rifle::scope2RenderMesh)
        .Field("scope3RenderMesh", &Rifle::scope3RenderMesh)
        .Field("scope4RenderMesh", &Rifle::scope4RenderMesh)
        .Field("scope1SpriteRenderer", &Rifle::scope1SpriteRenderer)
        .Field("scope2SpriteRenderer", &Rifle::scope2SpriteRenderer)
        .Field("scope3SpriteRenderer", &Rifle::scope3SpriteRenderer)
        .Field("scope4SpriteRenderer", &Rifle::scope4SpriteRenderer);
    using Pistol = HandgunScriptVrek::weaponAttachmentRenderers;
    // The one record here whose name differs from its C++ type. Its scopes are numbered 2 and 3,
    // with no 1 or 4, so code that builds names by counting from 1 would not find scope1Renderer
    // in it.
    registry.Record<Pistol>("handgunAttachmentRenderers")
        .Field("scope2Renderer", &Pistol::scope2Renderer)
        .Field("scope3Renderer", &Pistol::scope3Renderer)
        .Field("ironSightsRenderer", &Pistol::ironSightsRenderer)
        .Field("silencerRenderer", &Pistol::silencerRenderer)
        .Field("scope2RenderMesh", &Pistol::scope2RenderMesh)
        .Field("scope3RenderMesh", &Pistol::scope3RenderMesh)
        .Field("scope2SpriteRenderer", &Pistol::scope2SpriteRenderer)
        .Field("scope3SpriteRenderer", &Pistol::scope3SpriteRenderer);
}

// Binds what the two guns have in common once, so that each can refer to it through
// Base<PlayerWeapon> and list only its own additions.
void RegisterWeaponBase(engine::Registry& registry) {
    // Tuning values such as fovSpeed and changing state such as isReloading and currentAmmo are
    // bound alike, so writing fields by name can also alter a weapon in use. The ironSights and
    // silencer switches sit here because both guns share them; the scope switches are bound per
    // gun, as the automatic gun has four scopes and the pistol two.
    registry.Component<PlayerWeapon>("PlayerWeapon")
        .Field("anim", &PlayerWeapon::anim)
        .Field("_health", &PlayerWeapon::_health)
        .Field("gunCamera", &PlayerWeapon::gunCamera)
        .Field("fovSpeed", &PlayerWeapon::fovSpeed)
        .Field("defaultFov", &PlayerWeapon::defaultFov)
        .Field("weaponIcon", &PlayerWeapon::weaponIcon)
        .Field("ironSights", &PlayerWeapon::ironSights)
        .Field("ironSightsAimFOV", &PlayerWeapon::ironSightsAimFOV)
        .Field("silencer", &PlayerWeapon::silencer)
        .Field("weaponSway", &PlayerWeapon::weaponSway)
        .Field("swayAmount", &PlayerWeapon::swayAmount)
        .Field("maxSwayAmount", &PlayerWeapon::maxSwayAmount)
        .Field("swaySmoothValue", &PlayerWeapon::swaySmoothValue)
        .Field("initialSwayPosition", &PlayerWeapon::initialSwayPosition)
        .Field("autoReload", &PlayerWeapon::autoReload)
        .Field("autoReloadDelay", &PlayerWeapon::autoReloadDelay)
        .Field("isReloading", &PlayerWeapon::isReloading)
        .Field("isRunning", &PlayerWeapon::isRunning)
        .Field("isAiming", &PlayerWeapon::isAiming)
        .Field("isGrenading", &PlayerWeapon::isGrenading)
        .Field("isInspecting", &PlayerWeapon::isInspecting)
        .Field("currentAmmo", &PlayerWeapon::currentAmmo)
        .Field("ammo", &PlayerWeapon::ammo)
        .Field("outOfAmmo", &PlayerWeapon::outOfAmmo)
        .Field("bulletForce", &PlayerWeapon::bulletForce)
        .Field("showBulletInMagDelay", &PlayerWeapon::showBulletInMagDelay)
        .Field("bulletInMagRenderer", &PlayerWeapon::bulletInMagRenderer)
        .Field("grenadeSpawnDelay", &PlayerWeapon::grenadeSpawnDelay)
        .Field("randomMuzzleflash", &PlayerWeapon::randomMuzzleflash)
        .Field("minRandomValue", &PlayerWeapon::minRandomValue)
        .Field("maxRandomValue", &PlayerWeapon::maxRandomValue)
        .Field("randomMuzzleflashValue", &PlayerWeapon::randomMuzzleflashValue)
        .Field("enableMuzzleflash", &PlayerWeapon::enableMuzzleflash)
        .Field("muzzleParticles", &PlayerWeapon::muzzleParticles)
        .Field("enableSparks", &PlayerWeapon::enableSparks)
        .Field("sparkParticles", &PlayerWeapon::sparkParticles)
        .Field("muzzleflashLight", &PlayerWeapon::muzzleflashLight)
        .Field("lightDuration", &PlayerWeapon::lightDuration)
        .Field("mainAudioSource", &PlayerWeapon::mainAudioSource)
        .Field("shootAudioSource", &PlayerWeapon::shootAudioSource)
        .Field("Templates", &PlayerWeapon::Templates)
        .Field("Spawnpoints", &PlayerWeapon::Spawnpoints)
        .Field("SoundClips", &PlayerWeapon::SoundClips)
        .Field("soundHasPlayed", &PlayerWeapon::soundHasPlayed);
}

// In this function Rifle and Pistol stand for the components themselves, while in
// RegisterWeaponRecords the same aliases stand for their nested renderer structs. Lines copied
// from one function to the other would therefore name the wrong type.
void RegisterWeapons(engine::Registry& registry) {
    using Rifle = AutomaticGunScriptVrek;
    // Each scope takes four fields: the switch, the texture, its size and the aiming field of
    // view, which makes 16 lines for four scopes. A fifth would need four more here and three in
    // the renderer record: renderer, render mesh and sprite renderer.
    registry.Component<Rifle>("AutomaticGunScriptVrek")
        .Base<PlayerWeapon>()
        .Field("scope1", &Rifle::scope1)
        .Field("scope1Texture", &Rifle::scope1Texture)
        .Field("scope1TextureSize", &Rifle::scope1TextureSize)
        .Field("scope1AimFOV", &Rifle::scope1AimFOV)
        .Field("scope2", &Rifle::scope2)
        .Field("scope2Texture", &Rifle::scope2Texture)
        .Field("scope2TextureSize", &Rifle::scope2TextureSize)
        .Field("scope2AimFOV", &Rifle::scope2AimFOV)
        .Field("scope3", &Rifle::scope3)
        .Field("scope3Texture", &Rifle::scope3Texture)
        .Field("scope3TextureSize", &Rifle::scope3TextureSize)
        .Field("scope3AimFOV", &Rifle::scope3AimFOV)
        .Field("scope4", &Rifle::scope4)
        .Field("scope4Texture", &Rifle::scope4Texture)
        .Field("scope4TextureSize", &Rifle::scope4TextureSize)
        .Field("scope4AimFOV", &Rifle::scope4AimFOV)
        .Field("alwaysShowIronSights", &Rifle::alwaysShowIronSights)
        .Field("WeaponAttachmentRenderers", &Rifle::WeaponAttachmentRenderers)
        .Field("lastFired", &Rifle::lastFired)
        .Field("fireRate", &Rifle::fireRate)
        .Field("minSparkEmission", &Rifle::minSparkEmission)
        .Field("maxSparkEmission", &Rifle::maxSparkEmission);
    using Pistol = HandgunScriptVrek;
    // Covers all the non-static data members the pistol declares itself. SLIDE_LAYER is a static
    // constant, so it has no member pointer to bind and is changed in code only. The timers
    // sliderBackTimer and shotsDelay are bound next to the flags hasStartedSliderBack and isReady.
    registry.Component<Pistol>("HandgunScriptVrek")
        .Base<PlayerWeapon>()
        .Field("scope2", &Pistol::scope2)
        .Field("scope2Texture", &Pistol::scope2Texture)
        .Field("scope2TextureSize", &Pistol::scope2TextureSize)
        .Field("scope2AimFOV", &Pistol::scope2AimFOV)
        .Field("scope3", &Pistol::scope3)
        .Field("scope3Texture", &Pistol::scope3Texture)
        .Field("scope3TextureSize", &Pistol::scope3TextureSize)
        .Field("scope3AimFOV", &Pistol::scope3AimFOV)
        .Field("WeaponAttachmentRenderers", &Pistol::WeaponAttachmentRenderers)
        .Field("sliderBackTimer", &Pistol::sliderBackTimer)
        .Field("shotsDelay", &Pistol::shotsDelay)
        .Field("hasStartedSliderBack", &Pistol::hasStartedSliderBack)
        .Field("isReady", &Pistol::isReady);
}

// Gathers the small components: those for dying and coming back, and LookAtCamera, which has no
// part in that.
void RegisterLife(engine::Registry& registry) {
    // No fields are bound: both references are private, and OnEnable fills them from the player's
    // own components. OnRelive is the one method offered by name; OnChangeHealth is attached as a
    // listener in code instead.
    registry.Component<Player>("Player").Method("OnRelive", &Player::OnRelive);
    // The player and the spawn points are bound as fields, so both can be assigned by name. The
    // underscore does not mean private here either, or these pointers would not compile.
    registry.Component<PlayerRespawner>("PlayerRespawner")
        .Field("_player", &PlayerRespawner::_player)
        .Field("_spawnPoints", &PlayerRespawner::_spawnPoints);
    // Registered by name alone, with no field or method to reach through the registry.
    registry.Component<SpawnShieldTrigger>("SpawnShieldTrigger");
    // The class sits in a nested namespace but is registered under its short name, as
    // FpsController is. Its parent type is the framework's UIScreen, so just the text field is
    // listed here.
    registry.Component<Source::Scripts::UI::DiedUIScreen>("DiedUIScreen")
        .Base<Veltrum::UIScreen>()
        .Field("_secondsText", &Source::Scripts::UI::DiedUIScreen::_secondsText);
    // The _mirrored flag stays unbound: set to true by name before the first enable, it would make
    // OnEnable skip the mirroring.
    registry.Component<LookAtCamera>("LookAtCamera");
}

}  // namespace

// A new player component needs a line in one of these helpers or a helper of its own called here;
// including its header registers nothing.
void RegisterPlayerComponents(engine::Registry& registry) {
    RegisterMobileInput(registry);
    RegisterController(registry);
    // The records come before both weapon calls because the base and the guns have fields of these
    // types.
    RegisterWeaponRecords(registry);
    RegisterWeaponBase(registry);
    // Follows RegisterWeaponBase, so PlayerWeapon is already registered when the guns name it as
    // their base.
    RegisterWeapons(registry);
    RegisterLife(registry);
}
