#pragma once

#include "player/PlayerWeapon.h"

// The player's pistol (weapon 1): one shot per press or per shot delay while held, two optional
// scopes, and the slide locked back on an empty magazine.
class HandgunScriptVrek : public PlayerWeapon {
public:
    struct weaponAttachmentRenderers {
        engine::Ref<engine::MeshRenderer> scope2Renderer;
        engine::Ref<engine::MeshRenderer> scope3Renderer;
        engine::Ref<engine::MeshRenderer> ironSightsRenderer;
        engine::Ref<engine::MeshRenderer> silencerRenderer;
        engine::Ref<engine::GameObject> scope2RenderMesh;
        engine::Ref<engine::GameObject> scope3RenderMesh;
        engine::Ref<engine::SpriteRenderer> scope2SpriteRenderer;
        engine::Ref<engine::SpriteRenderer> scope3SpriteRenderer;
    };

    // The animation layer that shows the slide locked back.
    static constexpr int SLIDE_LAYER = 1;

    bool scope2 = false;
    std::shared_ptr<const engine::Sprite> scope2Texture;
    float scope2TextureSize = 0.01f;
    float scope2AimFOV = 25.0f;
    bool scope3 = false;
    std::shared_ptr<const engine::Sprite> scope3Texture;
    float scope3TextureSize = 0.025f;
    float scope3AimFOV = 20.0f;
    weaponAttachmentRenderers WeaponAttachmentRenderers;
    float sliderBackTimer = 1.58f;
    float shotsDelay = 0.33f;
    bool hasStartedSliderBack = false;
    bool isReady = true;

    void OnEnable() override;
    void TryToFire();

protected:
    const char* TypeName() const override { return "HandgunScriptVrek"; }
    int CollectSights(Sights& sights) const override;
    void ShowAttachments() override;
    void AmmunitionStep() override;
    void FireStep() override;
    void TryToReload() override;

private:
    void StartSliderBack();
    engine::Routine ShotDelay();
    engine::Routine SliderBack();
    engine::Routine HandgunAutoReload();
};
