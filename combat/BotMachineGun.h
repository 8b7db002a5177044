#pragma once

#include <memory>
#include <string>
#include <vector>

#include "combat/Character.h"
#include "combat/CombatRegistration.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/Vector.h"
#include "framework/BotData.h"

namespace engine {
class Animator;
class AudioClip;
class AudioSource;
class GameObject;
class Light;
class NavMeshAgent;
class ParticleSystem;
struct RaycastHit;
class Sprite;
class Text;
class Transform;
}  // namespace engine
class CharacterHealth;
class CharacterRagdoll;
class GunRotation;

// The computer-controlled fighter of either side: patrols the navigation mesh, looks for a
// visible opponent, side-steps, turns to it and fires three-shot bursts; turns on whoever hits it
// and falls as a ragdoll when it dies.
class BotMachineGun : public Character {
public:
    static constexpr float RAY_LENGHT = 250.0f;

    BotMachineGun() = default;
    BotMachineGun(const BotMachineGun&) = delete;
    BotMachineGun& operator=(const BotMachineGun&) = delete;
    // Its list of patrol points goes to the next bot made.
    ~BotMachineGun() override;

    void Start() override;
    void Update() override;
    void OnDestroy() override;

    // What the template lacks for a fight, one "<field>: <reason>" per fault (for content checks).
    std::vector<std::string> Problems() const;

    CharacterHealth* Target() const { return _target.Get(); }
    // A sight ray from the muzzle strikes the target first.
    bool IsTargetInSight() const;
    // Bullets fired since the bot came into play.
    int ShotsFired() const { return _shotsFired; }
    // A new opponent restarts the engage routine; an empty one is only stored.
    void SetTarget(CharacterHealth* target);

    void Initialize(const std::vector<engine::Ref<engine::Transform>>& targetPoints, const BotData& data);
    void StartPlaying();
    void StopPlaying();
    void SetName(const std::string& name);
    void SetKills(int kills);
    void OnHit(BodyPart::HitData data) override;
    static int CalculateDamage(BodyPart::BodyType bodyType, WeaponType weaponType);

    std::shared_ptr<const engine::Sprite> Icon;
    int Id = 0;
    bool IsCommandos = false;
    bool AutoStart = false;
    engine::Event<> OnDestroyed;

private:
    // A setting a fight needs that the template gets wrong: the part the start check names, and
    // the "<field>: <reason>" a content check reports.
    struct SettingFault {
        std::string Part;
        std::string Problem;
    };
    std::vector<SettingFault> SettingFaults() const;
    // Stops every routine of the bot and undoes what a burst cut short leaves behind.
    void StopRoutines();

    friend class CombatRegistration;

    bool InGame() const;
    bool IsDead() const;
    CharacterHealth* FindTarget();
    // The struck object's root, when a sight ray toward the point strikes something within the
    // sight distance; sets `tooFar` when the strike lies beyond it.
    engine::Transform* SightRay(const engine::Vector3& point, bool& tooFar) const;
    // The first strike of a sight ray toward the point, as if cast without a length limit.
    bool CastSight(const engine::Vector3& point, engine::RaycastHit& hit) const;
    // The layers sight rays see: those casts see by default, less flying debris such as casings.
    static uint32_t SightLayers();
    engine::Quaternion AimingRotation() const;
    void TurnStep(const engine::Quaternion& aim);
    float DistanceToDestination() const;
    // Within the side-step's arrival distance, or the agent's stopping distance when that is wider.
    bool SideStepArrived() const;
    void FireBullet();
    void ShowDamage(int damage) const;
    void TurnOnShooter(const BodyPart::HitData& data);
    void Retarget(CharacterHealth* shooter);
    void Die(engine::Vector3 direction);
    void ChangeGunPose(const char* pose) const;
    void SetAnimatorBool(const char* name, bool value) const;

    engine::Routine Patrol(engine::Vector3 point);
    engine::Routine Engage();
    engine::Routine Burst();

    engine::Ref<engine::GameObject> _damageTemplate;
    engine::Ref<engine::Text> _nameText;
    engine::Ref<engine::Text> _killsText;
    engine::Ref<engine::GameObject> _bulletTemplate;
    engine::Ref<engine::GameObject> _casingTemplate;
    float _bulletForce = 100.0f;
    float _lightDuration = 0.05f;
    float _weaponOffset = 0.0f;
    float _maxDistanceToLookingForEnemyBalance = 20.0f;
    engine::Vector2 _maxShootingDistanceBalance{30.0f, 40.0f};
    float _shootDelayBalance = 0.1f;
    float _rotationSpeed = 5.0f;
    std::shared_ptr<const engine::AudioClip> _shootClip;
    engine::Ref<engine::Transform> _damageSpawnPoint;
    engine::Ref<engine::Transform> _bulletSpawnPoint;
    engine::Ref<engine::Transform> _casingSpawnPoint;
    engine::Ref<engine::Light> _muzzleFlashLight;
    engine::Ref<engine::ParticleSystem> _muzzleParticles;
    engine::Ref<engine::GameObject> _marker;
    engine::Ref<GunRotation> _gunRotation;

    engine::Ref<engine::Animator> _animator;
    engine::Ref<CharacterHealth> _characterHealth;
    engine::Ref<CharacterRagdoll> _characterRagdoll;
    engine::Ref<engine::NavMeshAgent> _navMeshAgent;
    engine::Ref<engine::AudioSource> _audioSource;
    std::vector<engine::Ref<engine::Transform>> _targetPoints;
    bool _patrolPointsReported = false;
    engine::Ref<CharacterHealth> _target;
    engine::Vector3 _targetLastPos{0.0f};
    bool _isShooting = false;
    float _shootingSprint = 0.0f;
    float _maxShootingDistance = 0.0f;
    int _shotsFired = 0;
    // The engage routine is running (side-step, turn, burst).
    bool _engaging = false;
};
