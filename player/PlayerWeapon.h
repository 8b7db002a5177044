#pragma once

#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Vector.h"

namespace engine {
class Animator;
class AudioClip;
class AudioSource;
class Camera;
class GameObject;
class Light;
class MeshRenderer;
class ParticleSystem;
class Sprite;
class SpriteRenderer;
class Transform;
}  // namespace engine
class CharacterHealth;

// What both of the player's guns share: aiming through the camera's field of view, the magazine
// and its reloads, grenades, muzzle effects, sway, the arms' animation and what the HUD shows.
// The two guns differ in their sights, their shot cadence and their muzzle effects.
class PlayerWeapon : public engine::Behaviour {
public:
    struct templates {
        engine::Ref<engine::GameObject> bulletTemplate;
        engine::Ref<engine::GameObject> casingTemplate;
        engine::Ref<engine::GameObject> grenadeTemplate;
    };
    struct spawnpoints {
        engine::Ref<engine::Transform> casingSpawnPoint;
        engine::Ref<engine::Transform> bulletSpawnPoint;
        engine::Ref<engine::Transform> grenadeSpawnPoint;
    };
    struct soundClips {
        std::shared_ptr<const engine::AudioClip> shootSound;
        std::shared_ptr<const engine::AudioClip> silencerShootSound;
        std::shared_ptr<const engine::AudioClip> reloadSoundOutOfAmmo;
        std::shared_ptr<const engine::AudioClip> reloadSoundAmmoLeft;
        std::shared_ptr<const engine::AudioClip> aimSound;
    };

    engine::Ref<engine::Animator> anim;
    engine::Ref<CharacterHealth> _health;
    engine::Ref<engine::Camera> gunCamera;
    float fovSpeed = 15.0f;
    float defaultFov = 40.0f;
    std::shared_ptr<const engine::Sprite> weaponIcon;
    bool ironSights = false;
    float ironSightsAimFOV = 16.0f;
    bool silencer = false;
    bool weaponSway = false;
    float swayAmount = 0.02f;
    float maxSwayAmount = 0.06f;
    float swaySmoothValue = 4.0f;
    engine::Vector3 initialSwayPosition{0.0f};
    bool autoReload = false;
    float autoReloadDelay = 0.0f;
    bool isReloading = false;
    bool isRunning = false;
    bool isAiming = false;
    bool isGrenading = false;
    bool isInspecting = false;
    int currentAmmo = 0;
    int ammo = 0;
    bool outOfAmmo = false;
    float bulletForce = 400.0f;
    float showBulletInMagDelay = 0.6f;
    engine::Ref<engine::MeshRenderer> bulletInMagRenderer;
    float grenadeSpawnDelay = 0.35f;
    bool randomMuzzleflash = false;
    int minRandomValue = 1;
    int maxRandomValue = 5;
    int randomMuzzleflashValue = 0;
    bool enableMuzzleflash = true;
    engine::Ref<engine::ParticleSystem> muzzleParticles;
    bool enableSparks = true;
    engine::Ref<engine::ParticleSystem> sparkParticles;
    engine::Ref<engine::Light> muzzleflashLight;
    float lightDuration = 0.02f;
    engine::Ref<engine::AudioSource> mainAudioSource;
    engine::Ref<engine::AudioSource> shootAudioSource;
    templates Templates;
    spawnpoints Spawnpoints;
    soundClips SoundClips;
    bool soundHasPlayed = false;

    // What the set-up lacks for a shot, one "<field>: <reason>" per fault.
    std::vector<std::string> Problems() const;

    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void Update() override;
    void LateUpdate() override;

    // Whether the parts a shot needs are all there (checked once at start).
    bool IsReady() const { return _ready; }

protected:
    // One sight the gun may aim with.
    struct Sight {
        bool fitted = false;
        float aimFov = 0.0f;
        const char* aimBool = "";
        const char* fireState = "";
        engine::SpriteRenderer* reticle = nullptr;
    };
    using Sights = std::array<Sight, 5>;

    virtual const char* TypeName() const = 0;
    // Fills the gun's sights in aiming order and returns how many there are.
    virtual int CollectSights(Sights& sights) const = 0;
    virtual void ShowAttachments() = 0;
    virtual void AmmunitionStep() = 0;
    virtual void FireStep() = 0;
    virtual void TryToReload();
    // Faults of the gun's own shot cadence settings, in the same form as Problems().
    virtual void AddCadenceProblems([[maybe_unused]] std::vector<std::string>& problems) const {}

    // The aim or fire input of this frame, from the touch record or the mouse.
    bool AimHeld() const;
    bool FireHeld() const;
    void UseScope();
    void NoScope();
    void StartAutoReload();
    // Spawns the bullet with the given spread and the casing; counts the shot.
    void LaunchBullet(float spread);
    void EmitSparks(int low, int highExclusive);
    void PlayShotSound(bool silenced);
    static void ShowReticle(engine::SpriteRenderer* reticle,
                            const std::shared_ptr<const engine::Sprite>& texture, float size, bool fitted);
    static void Show(engine::MeshRenderer* renderer, bool shown);
    void Play(std::string_view state);
    void SetBool(std::string_view name, bool value);

    engine::Routine AutoReload();
    engine::Routine GrenadeThrow();
    engine::Routine ShowTopCartridge();
    engine::Routine FlashLight();

    bool _autoReloadPending = false;

private:
    void AimStep();
    void GrenadeStep();
    void WeaponKeys();
    void ReloadStep();
    void WalkAndRun();
    void ReadAnimation();
    void PublishAmmo();

    bool _ready = false;
};
