/*
 * Gives the rifle its own version of the steps PlayerWeapon declares: which sights exist, which
 * attachments are drawn, when the magazine is empty and when a shot leaves. A held fire input goes
 * from FireStep to TryToFire, which tests the state flags and the cadence, spends a round, plays
 * sound and animation, and launches the bullet. AmmunitionStep derives outOfAmmo from currentAmmo,
 * and that flag is what stops the firing at zero.
 */
#include "player/AutomaticGunScriptVrek.h"

#include "engine/core/Format.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/graphics/MeshRenderer.h"
#include "engine/graphics/ParticleSystem.h"
#include "engine/graphics/SpriteRenderer.h"
#include "framework/GameBalance.h"
#include "player/MobileInput.h"
#include "player/PlayerGame.h"

// Fills an entry for each sight, fitted or not, so callers must test fitted before using one. Iron
// sights sit at index 0 with no reticle, and a scope's index equals its number.
int AutomaticGunScriptVrek::CollectSights(Sights& sights) const {
    const weaponAttachmentRenderers& r = WeaponAttachmentRenderers;
    sights[0] = {ironSights, ironSightsAimFOV, "Aim", "Aim Fire", nullptr};
    sights[1] = {scope1, scope1AimFOV, "Aim Scope 1", "Aim Fire Scope 1", r.scope1SpriteRenderer.Get()};
    sights[2] = {scope2, scope2AimFOV, "Aim Scope 2", "Aim Fire Scope 2", r.scope2SpriteRenderer.Get()};
    sights[3] = {scope3, scope3AimFOV, "Aim Scope 3", "Aim Fire Scope 3", r.scope3SpriteRenderer.Get()};
    sights[4] = {scope4, scope4AimFOV, "Aim Scope 4", "Aim Fire Scope 4", r.scope4SpriteRenderer.Get()};
    return 5;
}

void AutomaticGunScriptVrek::ShowAttachments() {
    if (ironSights && (scope1 || scope2 || scope3 || scope4)) {
        engine::Log::Info(
            "Only use one scope attachment, animations won't work properly if several scope attachments are "
            "being used");
    }
    struct Scope {
        bool fitted;
        engine::MeshRenderer* renderer;
        engine::GameObject* lens;
        engine::SpriteRenderer* reticle;
        // Refers to the member's shared_ptr instead of copying it, so the table must not outlive
        // this call.
        const std::shared_ptr<const engine::Sprite>& texture;
        float size;
    };
    const weaponAttachmentRenderers& r = WeaponAttachmentRenderers;
    const Scope scopes[] = {
        {scope1, r.scope1Renderer.Get(), r.scope1RenderMesh.Get(), r.scope1SpriteRenderer.Get(),
         scope1Texture, scope1TextureSize},
        {scope2, r.scope2Renderer.Get(), r.scope2RenderMesh.Get(), r.scope2SpriteRenderer.Get(),
         scope2Texture, scope2TextureSize},
        {scope3, r.scope3Renderer.Get(), r.scope3RenderMesh.Get(), r.scope3SpriteRenderer.Get(),
         scope3Texture, scope3TextureSize},
        {scope4, r.scope4Renderer.Get(), r.scope4RenderMesh.Get(), r.scope4SpriteRenderer.Get(),
         scope4Texture, scope4TextureSize},
    };
    for (const Scope& scope : scopes) {
        // Without a model the whole scope is skipped, and its lens and reticle keep their present
        // state.
        if (!scope.renderer) continue;
        Show(scope.renderer, scope.fitted);
        if (scope.lens) scope.lens->SetActive(scope.fitted);
        ShowReticle(scope.reticle, scope.texture, scope.size, scope.fitted);
    }
    if (engine::MeshRenderer* sights = r.ironSightsRenderer.Get())
        Show(sights, ironSights || alwaysShowIronSights);
    Show(r.silencerRenderer.Get(), silencer);
}

// Only a count of exactly 0 is empty. The isReloading test holds back a new auto reload while one
// is under way.
void AutomaticGunScriptVrek::AmmunitionStep() {
    if (currentAmmo == 0) {
        outOfAmmo = true;
        if (autoReload && !isReloading) StartAutoReload();
    } else {
        outOfAmmo = false;
    }
}

// The negated comparison also reports a rate that is not a number.
void AutomaticGunScriptVrek::AddCadenceProblems(std::vector<std::string>& problems) const {
    // No rate never fires; a negative one would fire on every frame.
    if (!(fireRate > 0.0f))
        problems.push_back("fireRate: " + engine::Format("{0}", fireRate) + " is not above 0");
}

void AutomaticGunScriptVrek::FireStep() {
    if (FireHeld()) TryToFire();
}

void AutomaticGunScriptVrek::TryToFire() {
    if (outOfAmmo || isReloading || isInspecting || isRunning) return;
    const float now = engine::Time::TimeSinceStart();
    // At a fireRate of 10 the gap must exceed 0.1 s: after a shot at 2.00 a try at 2.05 is refused
    // and one at 2.15 fires.
    if (!(now - lastFired > 1.0f / fireRate)) return;
    lastFired = now;
    currentAmmo -= 1;
    PlayShotSound(silencer && WeaponAttachmentRenderers.silencerRenderer);
    if (isAiming) {
        Sights sights;
        const int count = CollectSights(sights);
        for (int i = 0; i < count; ++i) {
            if (sights[static_cast<size_t>(i)].fitted) Play(sights[static_cast<size_t>(i)].fireState);
        }
        // Without the random flash an aimed shot emits one particle and starts no light, while a
        // hip shot goes through MuzzleFlash, which does both.
        if (randomMuzzleflash) {
            RandomFlash();
        } else if (!silencer && muzzleParticles) {
            muzzleParticles->Emit(1);
        }
    } else {
        Play("Fire");
        if (randomMuzzleflash) {
            RandomFlash();
        } else {
            MuzzleFlash();
        }
    }
    const Veltrum::GameBalance& balance = PlayerGame::Balance();
    LaunchBullet(MobileInput::Instance->Run ? balance.MachineGunRunSprint : balance.MachineGunIdleSprint);
    PlayerGame::Vibrate(balance.AutomaticGunVibro);
}

// Flashes only while randomMuzzleflashValue is 1. Sparks come before the MuzzleFlash checks, so a
// silencer does not hold them back.
void AutomaticGunScriptVrek::RandomFlash() {
    if (randomMuzzleflashValue != 1) return;
    if (enableSparks) EmitSparks(minSparkEmission, maxSparkEmission);
    MuzzleFlash();
}

void AutomaticGunScriptVrek::MuzzleFlash() {
    if (!enableMuzzleflash || silencer) return;
    if (muzzleParticles) muzzleParticles->Emit(1);
    StartCoroutine(FlashLight());
}
