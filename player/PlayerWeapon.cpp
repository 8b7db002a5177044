/*
 * Runs a gun frame by frame once Start has found its set-up complete. Update keeps a fixed order:
 * aiming first, then ReadAnimation takes isReloading and isInspecting from the animator, and the
 * grenade and reload steps after it rely on those flags. Effects that take time, such as the
 * delayed refill, the grenade throw and the muzzle light, run as coroutines, and OnEnable resets
 * their flags. Aim and fire come from MobileInput in touch mode and from named buttons otherwise,
 * while grenade and reload accept both. LateUpdate adds the sway last.
 */
#include "player/PlayerWeapon.h"

#include <algorithm>
#include <array>

#include "combat/BulletScript.h"
#include "combat/CharacterHealth.h"
#include "combat/GrenadeScript.h"
#include "engine/animation/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/graphics/Camera.h"
#include "engine/graphics/Light.h"
#include "engine/graphics/MeshRenderer.h"
#include "engine/graphics/ParticleSystem.h"
#include "engine/graphics/SpriteRenderer.h"
#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "framework/Bootstrap.h"
#include "framework/GameData.h"
#include "player/MobileInput.h"
#include "player/PlayerGame.h"

namespace {

// Seconds after the grenade's release before another may be thrown, on top of grenadeSpawnDelay.
constexpr float GRENADE_RECOVERY = 2.0f;
// Room kept between a grenade that starts short of its throw point and the surface in the way:
// more than the grenade's own radius.
constexpr float GRENADE_CLEARANCE = 0.15f;

// The throw point sits ahead of the gun, so with the body against a wall it lies inside the wall
// or beyond it, and the grenade would start there. It starts instead where the line from the eye
// to that point first meets anything but the thrower, short of it by the clearance.
engine::Vector3 ClearThrowPoint(const engine::Vector3& eye, const engine::Vector3& point,
                                const CharacterHealth* thrower) {
    const engine::Vector3 reach = point - eye;
    const float length = glm::length(reach);
    // With eye and point practically together there is no direction to cast along, and the
    // division below would blow up.
    if (length < 1e-4f) return point;
    const engine::Vector3 direction = reach / length;
    // The ray runs past the point by the clearance, so a wall just behind it counts as well. For a
    // point 1 m away the ray is 1.15 m: no hit gives 1 m, a wall at 1.1 m gives 0.95 m, and one at
    // 0.1 m is clamped to 0, the eye itself.
    float nearest = length + GRENADE_CLEARANCE;
    std::array<engine::RaycastHit, 8> hits;
    const int count = engine::Physics::RaycastNonAlloc(eye, direction, hits, nearest,
                                                       engine::Physics::DEFAULT_RAYCAST_LAYERS,
                                                       engine::QueryTriggerInteraction::Ignore);
    for (int i = 0; i < count; ++i) {
        const engine::RaycastHit& hit = hits[static_cast<size_t>(i)];
        // Looking up through the parents recognises colliders on the thrower's limbs as well as on
        // its root. With no thrower given, each hit counts as an obstacle.
        if (hit.Collider && thrower && hit.Collider->GetComponentInParent<CharacterHealth>() == thrower)
            continue;
        // Taking the minimum makes the order of the hits irrelevant.
        nearest = std::min(nearest, hit.Distance);
    }
    return eye + direction * std::clamp(nearest - GRENADE_CLEARANCE, 0.0f, length);
}

bool TouchMode() {
    // Needs a live MobileInput; Update and LateUpdate check for it before any step gets here.
    return MobileInput::Instance->IsMobile;
}

bool HasInput() {
    return engine::InputSystem::CurrentOrNull() != nullptr;
}

// Named buttons of the project's input settings, so keyboard, mouse and pad all reach them.
bool ButtonDown(const char* name) {
    return HasInput() && engine::Input::GetButtonDown(name);
}

}  // namespace

void PlayerWeapon::Awake() {
    if (!anim) anim = GetComponent<engine::Animator>();
    currentAmmo = ammo;
    if (muzzleflashLight) muzzleflashLight->SetEnabled(false);
    ShowAttachments();
}

void PlayerWeapon::OnEnable() {
    isReloading = false;
    isRunning = false;
    isAiming = false;
    isGrenading = false;
    isInspecting = false;
    // Hiding the weapon stopped its routines; what they would have undone is undone here.
    _autoReloadPending = false;
    if (muzzleflashLight) muzzleflashLight->SetEnabled(false);
    if (!PlayerGame::HasData()) return;
    Veltrum::GameData& data = PlayerGame::Data();
    // Each weapon announces itself on being shown, so the shared data follows the weapon enabled
    // last.
    data.WeaponIcon = weaponIcon;
    data.WeaponTotalAmmo = ammo;
}

std::vector<std::string> PlayerWeapon::Problems() const {
    std::vector<std::string> problems;
    // Awake falls back to an Animator on the same object, so one found there is accepted and the
    // check also holds before Awake has run.
    if (!anim && !GetComponent<engine::Animator>()) problems.emplace_back("anim: missing (no Animator)");
    if (!_health) problems.emplace_back("_health: missing");
    if (!gunCamera) problems.emplace_back("gunCamera: missing");
    const engine::GameObject* bullet = Templates.bulletTemplate.Get();
    if (!bullet || !bullet->GetComponent<BulletScript>())
        problems.emplace_back("Templates.bulletTemplate: missing or without a BulletScript");
    if (!Spawnpoints.bulletSpawnPoint) problems.emplace_back("Spawnpoints.bulletSpawnPoint: missing");
    if (!mainAudioSource) problems.emplace_back("mainAudioSource: missing");
    if (!shootAudioSource) problems.emplace_back("shootAudioSource: missing");
    // A magazine of none never fires and its reload refills nothing, over and over.
    if (ammo < 1) problems.push_back("ammo: " + std::to_string(ammo) + " is no magazine (1 at least)");
    AddCadenceProblems(problems);
    return problems;
}

void PlayerWeapon::Start() {
    const std::vector<std::string> problems = Problems();
    // Update and LateUpdate stop while this is false. That is why the later steps use anim,
    // gunCamera, the audio sources and the bullet template without testing them.
    _ready = problems.empty();
    // One line for the first fault; the content check lists them all.
    if (!PlayerGame::Check(*this, TypeName(), _ready, problems.empty() ? "" : problems.front())) return;
    if (PlayerGame::HasData()) {
        Veltrum::GameData& data = PlayerGame::Data();
        data.WeaponTotalAmmo = ammo;
        data.OnChangeWeapon.Raise();
    }
    // The rest position that LateUpdate sways around, so it must be read before the first sway
    // moves the weapon.
    initialSwayPosition = GetTransform()->LocalPosition();
    shootAudioSource->Clip = SoundClips.shootSound;
}

void PlayerWeapon::Update() {
    if (!_ready || !MobileInput::Instance || !PlayerGame::InPlay()) return;
    // Runs ahead of ReadAnimation and WalkAndRun, so UseScope judges by the reload, inspect and
    // run flags of the previous frame.
    AimStep();
    if (randomMuzzleflash)
        randomMuzzleflashValue = engine::Random::Shared().Range(minRandomValue, maxRandomValue);
    PublishAmmo();
    ReadAnimation();
    GrenadeStep();
    AmmunitionStep();
    FireStep();
    WeaponKeys();
    ReloadStep();
    WalkAndRun();
}

void PlayerWeapon::AimStep() {
    if (AimHeld()) {
        UseScope();
    } else {
        NoScope();
    }
}

bool PlayerWeapon::AimHeld() const {
    // In touch mode the Fire2 button is not consulted at all; FireHeld treats Fire1 the same way.
    if (TouchMode()) return MobileInput::Instance->Scope;
    return HasInput() && engine::Input::GetButton("Fire2");
}

bool PlayerWeapon::FireHeld() const {
    if (TouchMode()) return MobileInput::Instance->Fire;
    return HasInput() && engine::Input::GetButton("Fire1");
}

void PlayerWeapon::PublishAmmo() {
    Veltrum::GameData& data = PlayerGame::Data();
    data.WeaponAmmo = currentAmmo;
    // Raised on each frame in play, whether or not the count changed, so listeners should be
    // cheap.
    data.OnChangeWeapon.Raise();
}

void PlayerWeapon::ReadAnimation() {
    const engine::AnimatorStateInfo state = anim->GetCurrentStateInfo(0);
    // The flags mirror the state playing on layer 0: a reload ends when the animator leaves its
    // state, not after a set time. Renaming these states in the animator would leave the flags
    // down and let reloads overlap.
    isReloading = state.IsName("Reload Out Of Ammo") || state.IsName("Reload Ammo Left");
    isInspecting = state.IsName("Inspect");
}

void PlayerWeapon::GrenadeStep() {
    // isGrenading stays up until the recovery has passed, so a touch flag that remains set cannot
    // start a second throw meanwhile.
    if (isInspecting || isGrenading) return;
    const bool touch = TouchMode() && MobileInput::Instance->Grenade;
    if (!touch && !ButtonDown("Grenade")) return;
    StartCoroutine(GrenadeThrow());
    Play("GrenadeThrow");
}

void PlayerWeapon::WeaponKeys() {
    // A reference, so the choice is written straight into MobileInput, the same value the touch
    // controls' object holds.
    int& weapon = MobileInput::Instance->WeaponId;
    if (ButtonDown("Weapon 1")) {
        weapon = 0;
    } else if (ButtonDown("Weapon 2")) {
        weapon = 1;
    } else if (ButtonDown("Switch Weapon")) {
        // Weapon 0 goes to 1; any other id goes back to 0.
        weapon = weapon == 0 ? 1 : 0;
    }
}

void PlayerWeapon::ReloadStep() {
    const bool touch = TouchMode() && MobileInput::Instance->Reload;
    if (touch || ButtonDown("Reload")) TryToReload();
}

void PlayerWeapon::WalkAndRun() {
    SetBool("Walk", MobileInput::Instance->MoveAxis != 0.0f && !isRunning);
    isRunning = MobileInput::Instance->Run;
    SetBool("Run", isRunning);
}

void PlayerWeapon::UseScope() {
    // Leaves things as they are instead of resetting them: with aim still held, the field of view
    // and isAiming keep their last values until this condition clears.
    if (isReloading || isRunning || isInspecting) return;
    Sights sights;
    const int count = CollectSights(sights);
    // The cap prevents overshoot on a slow frame. At speed 15 a 0.02 s frame gives 0.3, taking a
    // view of 40 towards 25 down to 35.5; a 0.1 s frame would give 1.5 and is held at 1, landing
    // exactly on 25.
    const float blend = std::min(1.0f, fovSpeed * engine::Time::DeltaTime());
    for (int i = 0; i < count; ++i) {
        const Sight& sight = sights[static_cast<size_t>(i)];
        if (!sight.fitted) continue;
        gunCamera->FieldOfView += (sight.aimFov - gunCamera->FieldOfView) * blend;
    }
    isAiming = true;
    for (int i = 0; i < count; ++i) {
        const Sight& sight = sights[static_cast<size_t>(i)];
        if (sight.fitted) SetBool(sight.aimBool, true);
    }
    // UseScope runs on each frame of aiming, so the flag limits the sound to one per aim; NoScope
    // arms it again.
    if (!soundHasPlayed) {
        if (SoundClips.aimSound) mainAudioSource->PlayOneShot(SoundClips.aimSound);
        soundHasPlayed = true;
    }
    for (int i = 0; i < count; ++i) {
        const Sight& sight = sights[static_cast<size_t>(i)];
        if (sight.fitted && sight.reticle) sight.reticle->SetEnabled(true);
    }
}

void PlayerWeapon::NoScope() {
    const float blend = std::min(1.0f, fovSpeed * engine::Time::DeltaTime());
    gunCamera->FieldOfView += (defaultFov - gunCamera->FieldOfView) * blend;
    isAiming = false;
    soundHasPlayed = false;
    Sights sights;
    const int count = CollectSights(sights);
    for (int i = 0; i < count; ++i) {
        const Sight& sight = sights[static_cast<size_t>(i)];
        if (!sight.fitted) continue;
        SetBool(sight.aimBool, false);
        if (sight.reticle) sight.reticle->SetEnabled(false);
    }
}

void PlayerWeapon::StartAutoReload() {
    // One refill per empty magazine: routines started on every frame of the wait would refill
    // it again and again after the first one.
    if (_autoReloadPending) return;
    _autoReloadPending = true;
    StartCoroutine(AutoReload());
}

void PlayerWeapon::TryToReload() {
    if (isReloading || isInspecting) return;
    if (outOfAmmo) {
        Play("Reload Out Of Ammo");
        if (SoundClips.reloadSoundOutOfAmmo) mainAudioSource->PlayOneShot(SoundClips.reloadSoundOutOfAmmo);
        if (bulletInMagRenderer) {
            // The magazine is shown empty at first; ShowTopCartridge brings the round back after
            // showBulletInMagDelay.
            bulletInMagRenderer->SetEnabled(false);
            StartCoroutine(ShowTopCartridge());
        }
    } else {
        Play("Reload Ammo Left");
        if (SoundClips.reloadSoundAmmoLeft) mainAudioSource->PlayOneShot(SoundClips.reloadSoundAmmoLeft);
        if (bulletInMagRenderer) bulletInMagRenderer->SetEnabled(true);
    }
    // The count is full as soon as the animation starts. Further reload presses are refused once
    // ReadAnimation sees the reload state.
    outOfAmmo = false;
    currentAmmo = ammo;
}

void PlayerWeapon::LaunchBullet(float spread) {
    const engine::Transform* muzzle = Spawnpoints.bulletSpawnPoint.Get();
    // Both the template's BulletScript and the spawn point are required by Problems, so neither is
    // tested here.
    BulletScript* bullet = Instantiate(*Templates.bulletTemplate->GetComponent<BulletScript>(),
                                       muzzle->Position(), muzzle->Rotation());
    bullet->ShooterType = BodyPart::HitterType::Commandos;
    bullet->Shooter = _health;
    engine::Random& random = engine::Random::Shared();
    // Spread shifts the world x and z of the direction and leaves the height alone. Facing (0, 0,
    // 1) with draws of 0.05 and -0.02, the bullet flies along (0.05, 0, 0.98) times bulletForce.
    // The sum is not normalised, so speed varies slightly with the draw.
    const float r1 = random.Range(-spread, spread);
    const float r2 = random.Range(-spread, spread);
    const engine::Vector3 f = bullet->GetTransform()->Forward();
    if (bullet->BulletBody)
        bullet->BulletBody->SetVelocity(engine::Vector3(f.x + r1, f.y, f.z + r2) * bulletForce);
    // The casing is a picture only.
    if (const engine::Transform* casing = Spawnpoints.casingSpawnPoint.Get();
        casing && Templates.casingTemplate && engine::Engine::Current().Drawing()) {
        Instantiate(*Templates.casingTemplate, casing->Position(), casing->Rotation());
    }
    // Counted per bullet, so a shot that launches several adds several.
    PlayerGame::Data().ShootsCount += 1;
}

void PlayerWeapon::EmitSparks(int low, int highExclusive) {
    // Bounds of 1 and 7 give 1 to 6 sparks.
    if (sparkParticles) sparkParticles->Emit(engine::Random::Shared().Range(low, highExclusive));
}

void PlayerWeapon::ShowReticle(engine::SpriteRenderer* reticle,
                               const std::shared_ptr<const engine::Sprite>& texture, float size,
                               bool fitted) {
    if (!reticle) return;
    // Only dresses the reticle; switching it on and off is left to UseScope and NoScope.
    if (fitted) {
        reticle->SpriteAsset = texture;
        reticle->GetTransform()->SetLocalScale(engine::Vector3(size));
    }
}

void PlayerWeapon::Show(engine::MeshRenderer* renderer, bool shown) {
    if (renderer) renderer->SetEnabled(shown);
}

void PlayerWeapon::Play(std::string_view state) {
    // Layer 0 is the one ReadAnimation looks at, and the zero start time plays the state from its
    // beginning.
    anim->Play(state, 0, 0.0f);
}

void PlayerWeapon::SetBool(std::string_view name, bool value) {
    anim->SetBool(name, value);
}

engine::Routine PlayerWeapon::AutoReload() {
    co_await engine::WaitForSeconds{autoReloadDelay};
    // Lowered after the wait, so the next empty magazine can queue its own refill.
    _autoReloadPending = false;
    // A reload by hand during the delay has already cleared outOfAmmo, and then no second
    // animation or sound is started.
    if (outOfAmmo) {
        Play("Reload Out Of Ammo");
        if (SoundClips.reloadSoundOutOfAmmo) mainAudioSource->PlayOneShot(SoundClips.reloadSoundOutOfAmmo);
        if (bulletInMagRenderer) {
            bulletInMagRenderer->SetEnabled(false);
            StartCoroutine(ShowTopCartridge());
        }
    }
    outOfAmmo = false;
    currentAmmo = ammo;
}

engine::Routine PlayerWeapon::GrenadeThrow() {
    isGrenading = true;
    co_await engine::WaitForSeconds{grenadeSpawnDelay};
    // Read after the delay, so the grenade leaves from where the weapon is now, not where it was
    // at the key press. With no template or point nothing is spawned or counted, but the recovery
    // still runs.
    const engine::Transform* point = Spawnpoints.grenadeSpawnPoint.Get();
    if (Templates.grenadeTemplate && point) {
        const engine::Vector3 start = gunCamera ? ClearThrowPoint(gunCamera->GetTransform()->Position(),
                                                                  point->Position(), _health.Get())
                                                : point->Position();
        engine::GameObject* grenade = Instantiate(*Templates.grenadeTemplate, start, point->Rotation());
        if (auto* script = grenade->GetComponent<GrenadeScript>()) script->Shooter = _health;
        PlayerGame::Data().GrenadesCount += 1;
    }
    co_await engine::WaitForSeconds{GRENADE_RECOVERY};
    isGrenading = false;
}

engine::Routine PlayerWeapon::ShowTopCartridge() {
    co_await engine::WaitForSeconds{showBulletInMagDelay};
    if (bulletInMagRenderer) bulletInMagRenderer->SetEnabled(true);
}

engine::Routine PlayerWeapon::FlashLight() {
    if (!muzzleflashLight) co_return;
    muzzleflashLight->SetEnabled(true);
    // If the weapon is hidden during this wait, the light stays lit until OnEnable switches it
    // off.
    co_await engine::WaitForSeconds{lightDuration};
    if (muzzleflashLight) muzzleflashLight->SetEnabled(false);
}

void PlayerWeapon::LateUpdate() {
    if (!_ready || !MobileInput::Instance || PlayerGame::Paused() || !weaponSway) return;
    engine::Vector2 look(0.0f);
    if (TouchMode()) {
        look = MobileInput::Instance->RotationAxisRaw;
    } else if (HasInput()) {
        look = engine::Vector2(engine::Input::GetAxis("Mouse X"), engine::Input::GetAxis("Mouse Y"));
    }
    // The minus sign makes the weapon trail behind the look. With a swayAmount of 0.02 and a limit
    // of 0.06, a look of 5 asks for -0.1 and gets -0.06.
    const engine::Vector3 target(std::clamp(-swayAmount * look.x, -maxSwayAmount, maxSwayAmount),
                                 std::clamp(-swayAmount * look.y, -maxSwayAmount, maxSwayAmount), 0.0f);
    const float t = engine::Math::Clamp01(engine::Time::DeltaTime() * swaySmoothValue);
    engine::Transform* transform = GetTransform();
    const engine::Vector3 local = transform->LocalPosition();
    // Covers a share t of the remaining way, so the weapon eases towards its target and, once the
    // look input is zero, back to the rest position. Clamping t to 1 keeps a long frame from
    // overshooting.
    transform->SetLocalPosition(local + (initialSwayPosition + target - local) * t);
}

void PlayerWeapon::PlayShotSound(bool silenced) {
    const auto& clip = silenced ? SoundClips.silencerShootSound : SoundClips.shootSound;
    // An unset clip makes the shot silent.
    if (clip) shootAudioSource->PlayOneShot(clip);
}
