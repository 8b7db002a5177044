/*
 * Runs the pistol's shots, slide, reloads and attachments. TryToFire clears isReady, and ShotDelay
 * sets it again after a pause; in touch mode letting go of the button does so too. AmmunitionStep
 * holds the slide back through an animator layer while the magazine is empty, and SliderBack
 * releases it some time after a reload starts. Flags keep the slide and auto-reload coroutines
 * from being started again while one is marked as running.
 */
#include "player/HandgunScriptVrek.h"

#include "engine/animation/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/graphics/MeshRenderer.h"
#include "engine/graphics/ParticleSystem.h"
#include "engine/graphics/SpriteRenderer.h"
#include "framework/GameBalance.h"
#include "player/MobileInput.h"
#include "player/PlayerGame.h"

namespace {

constexpr int MIN_SPARKS = 1;
constexpr int SPARKS_BOUND = 6;

}  // namespace

// The entries are packed, so an index is not a scope number: scope 2 is at 1 and scope 3 at 2.
int HandgunScriptVrek::CollectSights(Sights& sights) const {
    const weaponAttachmentRenderers& r = WeaponAttachmentRenderers;
    sights[0] = {ironSights, ironSightsAimFOV, "Aim", "Aim Fire", nullptr};
    sights[1] = {scope2, scope2AimFOV, "Aim Scope 2", "Aim Fire Scope 2", r.scope2SpriteRenderer.Get()};
    sights[2] = {scope3, scope3AimFOV, "Aim Scope 3", "Aim Fire Scope 3", r.scope3SpriteRenderer.Get()};
    return 3;
}

void HandgunScriptVrek::ShowAttachments() {
    const weaponAttachmentRenderers& r = WeaponAttachmentRenderers;
    const auto scope = [](bool fitted, engine::MeshRenderer* model, engine::GameObject* lens,
                          engine::SpriteRenderer* reticle,
                          const std::shared_ptr<const engine::Sprite>& texture, float size) {
        Show(model, fitted);
        if (lens) lens->SetActive(fitted);
        ShowReticle(reticle, texture, size, fitted);
    };
    scope(scope2, r.scope2Renderer.Get(), r.scope2RenderMesh.Get(), r.scope2SpriteRenderer.Get(),
          scope2Texture, scope2TextureSize);
    scope(scope3, r.scope3Renderer.Get(), r.scope3RenderMesh.Get(), r.scope3SpriteRenderer.Get(),
          scope3Texture, scope3TextureSize);
    Show(r.ironSightsRenderer.Get(), ironSights);
    Show(r.silencerRenderer.Get(), silencer && r.silencerRenderer);
}

void HandgunScriptVrek::OnEnable() {
    PlayerWeapon::OnEnable();
    // A switch away stops the shot delay and the slide release on their way; without this the
    // pistol would stay unready on the desktop and its slide locked for good.
    isReady = true;
    // A flag still set means SliderBack was cut short, so its work is finished here. With an empty
    // magazine the slide stays back, and the layer weight is left to AmmunitionStep.
    if (!hasStartedSliderBack) return;
    hasStartedSliderBack = false;
    if (anim && currentAmmo != 0) SetBool("Out Of Ammo Slider", false);
}

void HandgunScriptVrek::AmmunitionStep() {
    if (currentAmmo != 0) {
        outOfAmmo = false;
        anim->SetLayerWeight(SLIDE_LAYER, 0.0f);
        return;
    }
    outOfAmmo = true;
    // The pending flag stops later steps from starting a second coroutine before isReloading shows
    // that the first is at work.
    if (autoReload && !isReloading && !_autoReloadPending) {
        _autoReloadPending = true;
        StartCoroutine(HandgunAutoReload());
    }
    SetBool("Out Of Ammo Slider", true);
    anim->SetLayerWeight(SLIDE_LAYER, 1.0f);
}

// A button kept down on touch repeats only as fast as ShotDelay allows, because isReady is set
// here only on release.
void HandgunScriptVrek::FireStep() {
    if (MobileInput::Instance->IsMobile) {
        // Letting go of the button makes the next tap fire at once.
        if (MobileInput::Instance->Fire) {
            TryToFire();
        } else {
            isReady = true;
        }
    } else if (FireHeld()) {
        TryToFire();
    }
}

// Any one of these flags refuses the shot before a round is spent. isReady sets the pace here, in
// place of a comparison of times.
void HandgunScriptVrek::TryToFire() {
    if (outOfAmmo || isReloading || isInspecting || isRunning || !isReady) return;
    Play("Fire");
    if (!silencer && muzzleParticles) muzzleParticles->Emit(1);
    currentAmmo -= 1;
    PlayShotSound(silencer);
    StartCoroutine(FlashLight());
    if (isAiming) {
        Sights sights;
        const int count = CollectSights(sights);
        for (int i = 0; i < count; ++i) {
            if (sights[static_cast<size_t>(i)].fitted) Play(sights[static_cast<size_t>(i)].fireState);
        }
        if (randomMuzzleflash) {
            if (randomMuzzleflashValue == 1) {
                if (enableSparks) EmitSparks(MIN_SPARKS, SPARKS_BOUND);
                if (enableMuzzleflash && !silencer) {
                    if (muzzleParticles) muzzleParticles->Emit(1);
                    StartCoroutine(FlashLight());
                }
            }
        } else if (!silencer && muzzleParticles) {
            muzzleParticles->Emit(1);
        }
    } else {
        Play("Fire");
        if (!silencer && muzzleParticles) muzzleParticles->Emit(1);
        if (enableSparks) EmitSparks(MIN_SPARKS, SPARKS_BOUND);
    }
    const Veltrum::GameBalance& balance = PlayerGame::Balance();
    LaunchBullet(MobileInput::Instance->Run ? balance.HandGunRunSprint : balance.HandGunIdleSprint);
    // Cleared before ShotDelay starts, so the coroutine's later write is the one that makes the
    // pistol ready again.
    isReady = false;
    StartCoroutine(ShotDelay());
    PlayerGame::Vibrate(balance.HandgunVibro);
}

// The guard also covers the slide: a refused reload must not start its release.
void HandgunScriptVrek::TryToReload() {
    if (isReloading || isInspecting) return;
    PlayerWeapon::TryToReload();
    StartSliderBack();
}

// Allows one release at a time. A call during the wait is ignored and does not restart the timer.
void HandgunScriptVrek::StartSliderBack() {
    if (hasStartedSliderBack) return;
    hasStartedSliderBack = true;
    StartCoroutine(SliderBack());
}

engine::Routine HandgunScriptVrek::ShotDelay() {
    co_await engine::WaitForSeconds{shotsDelay};
    isReady = true;
}

engine::Routine HandgunScriptVrek::SliderBack() {
    co_await engine::WaitForSeconds{sliderBackTimer};
    SetBool("Out Of Ammo Slider", false);
    anim->SetLayerWeight(SLIDE_LAYER, 0.0f);
    // Cleared last, so that OnEnable can tell an interrupted release from a finished one.
    hasStartedSliderBack = false;
}

// The slide release runs as its own coroutine, so its timer counts alongside the reload instead of
// after it.
engine::Routine HandgunScriptVrek::HandgunAutoReload() {
    StartSliderBack();
    co_await AutoReload();
}
