/*
 * Declares the rifle's settings and its overrides of the PlayerWeapon steps. Each scope has a
 * flag, a reticle sprite with its size and an aiming field of view, while the scene objects that
 * draw it are in the nested struct under the same number. The flag decides whether a scope is
 * shown and used for aiming.
 */
#pragma once

#include "player/PlayerWeapon.h"

// The player's automatic rifle (weapon 0): fires at a fixed rate while the fire input is held,
// with up to four scopes or iron sights.
class AutomaticGunScriptVrek : public PlayerWeapon {
public:
    struct weaponAttachmentRenderers {
        engine::Ref<engine::MeshRenderer> scope1Renderer;
        engine::Ref<engine::MeshRenderer> scope2Renderer;
        engine::Ref<engine::MeshRenderer> scope3Renderer;
        engine::Ref<engine::MeshRenderer> scope4Renderer;
        engine::Ref<engine::MeshRenderer> ironSightsRenderer;
        engine::Ref<engine::MeshRenderer> silencerRenderer;
        engine::Ref<engine::GameObject> scope1RenderMesh;
        engine::Ref<engine::GameObject> scope2RenderMesh;
        engine::Ref<engine::GameObject> scope3RenderMesh;
        engine::Ref<engine::GameObject> scope4RenderMesh;
        engine::Ref<engine::SpriteRenderer> scope1SpriteRenderer;
        engine::Ref<engine::SpriteRenderer> scope2SpriteRenderer;
        engine::Ref<engine::SpriteRenderer> scope3SpriteRenderer;
        engine::Ref<engine::SpriteRenderer> scope4SpriteRenderer;
    };

    bool scope1 = false;
    std::shared_ptr<const engine::Sprite> scope1Texture;
    float scope1TextureSize = 0.0045f;
    float scope1AimFOV = 10.0f;
    bool scope2 = false;
    std::shared_ptr<const engine::Sprite> scope2Texture;
    float scope2TextureSize = 0.01f;
    float scope2AimFOV = 25.0f;
    bool scope3 = false;
    std::shared_ptr<const engine::Sprite> scope3Texture;
    float scope3TextureSize = 0.006f;
    float scope3AimFOV = 20.0f;
    bool scope4 = false;
    std::shared_ptr<const engine::Sprite> scope4Texture;
    float scope4TextureSize = 0.0025f;
    float scope4AimFOV = 12.0f;
    // Affects drawing only: aiming through the iron sights still depends on ironSights.
    bool alwaysShowIronSights = false;
    weaponAttachmentRenderers WeaponAttachmentRenderers;
    // Engine time of the last shot. Starting at 0, it also holds fire for the first 1 / fireRate
    // seconds of engine time.
    float lastFired = 0.0f;
    // Shots per second. The default of 0 lets no shot through, so the set-up must supply a value.
    float fireRate = 0.0f;
    // The spark range is used only by RandomFlash, so it has no effect unless randomMuzzleflash
    // and enableSparks are on.
    int minSparkEmission = 1;
    int maxSparkEmission = 7;

    void TryToFire();

protected:
    const char* TypeName() const override { return "AutomaticGunScriptVrek"; }
    int CollectSights(Sights& sights) const override;
    void ShowAttachments() override;
    void AmmunitionStep() override;
    void FireStep() override;
    void AddCadenceProblems(std::vector<std::string>& problems) const override;

private:
    void RandomFlash();
    void MuzzleFlash();
};
