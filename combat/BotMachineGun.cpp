/*
 * Runs a bot through three coroutines: Patrol walks between points, Engage loops over side-step
 * and burst, and Burst turns and fires while _isShooting holds Engage back. Update looks for a
 * target with FindTarget, and a hit can bring one through TurnOnShooter. SetTarget stops the
 * running routines before it starts Engage; _engaging tells Update and Retarget that this loop is
 * under way. When the target is lost, Engage hands over to Patrol, using _targetLastPos. Start
 * must find the required parts first, since IsDead, Patrol and FireBullet use them without null
 * checks.
 */
#include "combat/BotMachineGun.h"

#include <algorithm>
#include <string>
#include <utility>

#include "combat/BulletScript.h"
#include "combat/CharacterHealth.h"
#include "combat/CharacterRagdoll.h"
#include "combat/GunRotation.h"
#include "engine/animation/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/ListShelf.h"
#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/core/Random.h"
#include "engine/core/RequiredParts.h"
#include "engine/core/Time.h"
#include "engine/graphics/Light.h"
#include "engine/graphics/ParticleSystem.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RaycastHit.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/Text.h"
#include "framework/Bootstrap.h"
#include "framework/GameBalance.h"

namespace {

using engine::Quaternion;
using engine::Vector3;

constexpr float SIDE_STEP = 1.0f;
constexpr float SIDE_STEP_ARRIVAL = 0.2f;
// A side-step of at most 1.4 m takes well under a second at a bot's pace; a teammate standing by
// the point can keep the crowd short of it for good, so the step ends after this long.
constexpr float SIDE_STEP_TIME_LIMIT = 1.0f;
constexpr float PATROL_ARRIVAL = 1.0f;
// A patrolling bot that has not got this far from where it stood in PATROL_HOLD_SECONDS is held.
constexpr float PATROL_HEADWAY = 1.0f;
constexpr double PATROL_HOLD_SECONDS = 6.0;
constexpr float AIM_TOLERANCE_DEGREES = 0.1f;
constexpr float AIM_DELAY = 0.5f;
constexpr int BURST_SHOTS = 3;
constexpr float PLAYER_AIM_HEIGHT = 0.5f;
constexpr float BOT_AIM_HEIGHT = 1.2f;
constexpr float RAGDOLL_PUSH = 40.0f;
constexpr float REMOVAL_DELAY = 3.0f;
constexpr float SIGHT_REACH_PAST_POINT = 1.0f;

// Dereferences the bootstrap unchecked, so callers may run only while it exists; InGame and
// OnDestroy test the instance themselves instead.
Veltrum::GameData& Game() {
    return *Veltrum::Bootstrap::Instance()->GetGameData();
}

const Veltrum::GameBalance& Balance() {
    return *Game().BalanceConfig;
}

float Draw(const engine::Vector2& range) {
    return engine::Random::Shared().Range(range.x, range.y);
}

// FireBullet dereferences both the script and its BulletBody without a check, so a template must
// pass this test before the bot may fight.
bool FiresBullets(const engine::Ref<engine::GameObject>& bullet) {
    const BulletScript* script = bullet ? bullet->GetComponent<BulletScript>() : nullptr;
    return script && script->BulletBody;
}

// The dot product is squared because q and -q are the same rotation. A square above 0.999999 means
// an angle below about 0.002 radians, or 0.115 degrees, so the first test already accepts slightly
// more than the tolerance.
bool SameRotation(const Quaternion& a, const Quaternion& b) {
    const float dot = glm::dot(a, b);
    return dot * dot > 0.999999f || engine::Math::Angle(a, b) <= AIM_TOLERANCE_DEGREES;
}

}  // namespace

void BotMachineGun::Start() {
    // Animation and sound are optional; without the rest the bot cannot fight.
    _animator = GetComponent<engine::Animator>();
    _audioSource = GetComponent<engine::AudioSource>();
    engine::RequiredParts parts(*this);
    Veltrum::Bootstrap::Require(parts);
    _characterHealth = parts.Get<CharacterHealth>();
    _characterRagdoll = parts.Get<CharacterRagdoll>();
    _navMeshAgent = parts.Get<engine::NavMeshAgent>();
    // A bad setting is entered as a failed need, so the single AllFound check covers settings as
    // well as components.
    for (const SettingFault& fault : SettingFaults()) parts.Need(false, fault.Part);
    if (!parts.AllFound()) return;
    ChangeGunPose("Idle");
    // Drawn once per bot, so bots of one template differ in how far they see, between 30 and 40
    // with the default range.
    _maxShootingDistance = Draw(_maxShootingDistanceBalance);
    if (AutoStart) StartCoroutine(Patrol(Vector3(0.0f)));
}

// Start and Problems both read this list, so the check at play time and the content check cannot
// disagree about settings.
std::vector<BotMachineGun::SettingFault> BotMachineGun::SettingFaults() const {
    std::vector<SettingFault> faults;
    if (!_bulletSpawnPoint) faults.push_back({"_bulletSpawnPoint", "_bulletSpawnPoint: missing"});
    if (!FiresBullets(_bulletTemplate)) {
        faults.push_back({"_bulletTemplate with a BulletScript and its BulletBody",
                          "_bulletTemplate: missing or without a BulletScript and its BulletBody"});
    }
    // Without a turning rate the bot never comes to face its target and so never fires.
    if (!(_rotationSpeed > 0.0f))
        faults.push_back({"_rotationSpeed (above 0)", "_rotationSpeed: not above 0"});
    // The negated comparison also catches NaN, which a plain "<= 0" test would let through.
    if (!(_bulletForce > 0.0f)) faults.push_back({"_bulletForce (above 0)", "_bulletForce: not above 0"});
    return faults;
}

// Looks the components up itself instead of reading the members, which stay empty until Start has
// run.
std::vector<std::string> BotMachineGun::Problems() const {
    std::vector<std::string> problems;
    if (!GetComponent<CharacterHealth>()) problems.emplace_back("(object): needs a CharacterHealth");
    if (!GetComponent<CharacterRagdoll>()) problems.emplace_back("(object): needs a CharacterRagdoll");
    if (!GetComponent<engine::NavMeshAgent>()) problems.emplace_back("(object): needs a NavMeshAgent");
    for (const SettingFault& fault : SettingFaults()) problems.push_back(fault.Problem);
    return problems;
}

bool BotMachineGun::InGame() const {
    const Veltrum::Bootstrap* bootstrap = Veltrum::Bootstrap::Instance();
    return bootstrap && bootstrap->GetCurrentGamestateID() == Veltrum::GameStateID::Game;
}

bool BotMachineGun::IsDead() const {
    return _characterHealth->Health() == 0;
}

void BotMachineGun::Update() {
    // A fallen bot looks for nobody: its ragdoll must not open fire.
    if (!InGame() || IsDead()) return;
    // A target kept after it fell that lives again (the player rises in the same object) is
    // searched for afresh: holding it without engaging would keep the bot from ever firing.
    if (_target && !_engaging && _target->Health() != 0) _target = nullptr;
    if (!_target) {
        // An empty result is stored without touching the routines, so a patrol goes on undisturbed
        // while the search repeats each frame.
        SetTarget(FindTarget());
    } else {
        _targetLastPos = _target->GetTransform()->Position();
    }
}

void BotMachineGun::OnDestroy() {
    // The player's death pauses the match in the Died state, not ends it: a bot removed then must
    // come back too, or its side plays one short for the rest of the match.
    const Veltrum::Bootstrap* bootstrap = Veltrum::Bootstrap::Instance();
    if (!bootstrap) return;
    const Veltrum::GameStateID state = bootstrap->GetCurrentGamestateID();
    if (state == Veltrum::GameStateID::Game || state == Veltrum::GameStateID::Died) OnDestroyed.Raise();
}

void BotMachineGun::SetTarget(CharacterHealth* target) {
    _target = target;
    if (!target) return;
    // Without this, the old Patrol or Engage would keep setting destinations alongside the new
    // routine.
    StopRoutines();
    StartCoroutine(Engage());
}

// Leaves _engaging as it is: SetTarget starts Engage, which sets it again, while StopPlaying and
// Die clear it themselves.
void BotMachineGun::StopRoutines() {
    StopAllCoroutines();
    // A burst cut short between its light's on and off would leave the muzzle lit.
    if (_muzzleFlashLight) _muzzleFlashLight->SetEnabled(false);
}

BotMachineGun::~BotMachineGun() {
    engine::ListShelf<engine::Ref<engine::Transform>>::Give(_targetPoints);
}

void BotMachineGun::Initialize(const std::vector<engine::Ref<engine::Transform>>& targetPoints,
                               const BotData& data) {
    engine::ListShelf<engine::Ref<engine::Transform>>::Take(_targetPoints, targetPoints.size());
    _targetPoints = targetPoints;
    IsCommandos = data.IsCommandos;
    Id = data.Id;
    SetName(data.Name);
    SetKills(data.Kills);
}

void BotMachineGun::StartPlaying() {
    if (!Enabled()) return;
    // A zero point tells Patrol to draw a random patrol point for its first leg.
    StartCoroutine(Patrol(Vector3(0.0f)));
}

void BotMachineGun::StopPlaying() {
    StopRoutines();
    _engaging = false;
}

void BotMachineGun::SetName(const std::string& name) {
    if (_nameText) _nameText->Value = name;
}

void BotMachineGun::SetKills(int kills) {
    if (_killsText) _killsText->Value = std::to_string(kills);
}

uint32_t BotMachineGun::SightLayers() {
    return engine::Physics::DEFAULT_RAYCAST_LAYERS &
           ~engine::Engine::Current().Settings().LayerMask({"Debris"});
}

bool BotMachineGun::CastSight(const Vector3& point, engine::RaycastHit& hit) const {
    const Vector3 origin = _bulletSpawnPoint->Position();
    const Vector3 direction = (point - origin) * RAY_LENGHT;
    const uint32_t layers = SightLayers();
    // The first strike decides; it nearly always lies at or before the point (the fighter or the
    // floor under its feet), so the ray goes only a little past it unless nothing is there.
    const float nearby = engine::Math::Distance(origin, point) + SIGHT_REACH_PAST_POINT;
    return engine::Physics::Raycast(origin, direction, hit, nearby, layers) ||
           engine::Physics::Raycast(origin + engine::Math::Normalize(direction) * nearby, direction, hit,
                                    engine::Physics::UNLIMITED, layers);
}

// A null result has two meanings, told apart by tooFar: nothing was struck, or the strike lies
// beyond the sight distance. The distance runs from the bot to the struck object's own position,
// not to the hit point, so for a large object it is the place of its transform that counts.
engine::Transform* BotMachineGun::SightRay(const Vector3& point, bool& tooFar) const {
    tooFar = false;
    engine::RaycastHit hit;
    if (!CastSight(point, hit)) return nullptr;
    if (engine::Math::Distance(hit.Transform->Position(), GetTransform()->Position()) >
        _maxShootingDistance) {
        tooFar = true;
        return nullptr;
    }
    return hit.Transform->Root();
}

// Enemy bots try the player first and then the opposing bots in list order; Commandos bots try
// only the list. The first visible opponent wins, not the nearest. A strike beyond the sight
// distance ends the search for this frame, while a strike on something else, such as a wall, only
// moves on to the next entry.
CharacterHealth* BotMachineGun::FindTarget() {
    Veltrum::GameData& game = Game();
    const std::vector<BotData>& opponents = IsCommandos ? game.EnemiesBots : game.CommandosBots;
    const char* opponentTag = IsCommandos ? "Enemy" : "Commandos";
    bool tooFar = false;
    if (!IsCommandos && game.Player) {
        engine::Transform* root = SightRay(game.Player->Position(), tooFar);
        if (tooFar) return nullptr;
        if (root && root->GetGameObject()->CompareTag("Player")) {
            // The spread is drawn once when a target is found, and FireBullet then uses it as the
            // bound for each shot at that target.
            _shootingSprint = Draw(Balance().EnemyMachineGunSprintForPlayer);
            return root->GetGameObject()->GetComponent<CharacterHealth>();
        }
    }
    for (const BotData& opponent : opponents) {
        if (!opponent.Bot) continue;
        engine::Transform* root = SightRay(opponent.Bot->GetTransform()->Position(), tooFar);
        if (tooFar) return nullptr;
        // The test is made on whatever the ray struck, not on the bot it was sent toward. If
        // another opponent stands in the line, that one passes the tag test and becomes the
        // target.
        if (!root || !root->GetGameObject()->CompareTag(opponentTag)) continue;
        _shootingSprint = Draw(IsCommandos ? Balance().CommandosMachineGunSprint
                                           : Balance().EnemyMachineGunSprintForCommandos);
        return root->GetGameObject()->GetComponent<CharacterHealth>();
    }
    return nullptr;
}

// Sets no distance limit, unlike SightRay, so a target found in range is kept when it moves
// further off but stays visible. Roots are compared because the ray may strike a limb's collider
// below the fighter's root.
bool BotMachineGun::IsTargetInSight() const {
    if (!_target || !_bulletSpawnPoint) return false;
    engine::RaycastHit hit;
    if (!CastSight(_target->GetTransform()->Position(), hit)) return false;
    return hit.Transform->Root() == _target->GetTransform()->Root();
}

Quaternion BotMachineGun::AimingRotation() const {
    Vector3 direction =
        engine::Math::Normalize(_target->GetTransform()->Position() - GetTransform()->Position());
    // Dropping the height keeps the bot upright when its target stands higher or lower; FireBullet
    // aims up and down by itself.
    direction.y = 0.0f;
    const Quaternion look = engine::Math::LookRotation(direction);
    // The offset adds to the heading: a target at a yaw of 30 degrees with an offset of 10 gives
    // 40.
    return engine::Math::Euler(0.0f, _weaponOffset, 0.0f) * look;
}

// Turns by a share of the angle still left, not by a fixed angle. At the default speed of 5 and a
// frame of 0.02 s that is a tenth: 50 degrees left become 45, then 40.5. The turn slows as it
// nears the aim, which is why Burst waits for a tolerance and not for equality.
void BotMachineGun::TurnStep(const Quaternion& aim) {
    engine::Transform* transform = GetTransform();
    transform->SetRotation(
        engine::Math::Slerp(transform->Rotation(), aim, engine::Time::DeltaTime() * _rotationSpeed));
}

float BotMachineGun::DistanceToDestination() const {
    return engine::Math::Distance(GetTransform()->Position(), _navMeshAgent->Destination());
}

// Walks to the given point first and then from one random patrol point to the next until it is
// stopped. Clearing _engaging lets the next hit start a new Engage, and the agent gets back the
// turning that Engage took from it.
engine::Routine BotMachineGun::Patrol(Vector3 point) {
    _engaging = false;
    _navMeshAgent->UpdateRotation = true;
    while (true) {
        if (IsDead()) {
            _navMeshAgent->SetDestination(GetTransform()->Position());
            co_return;
        }
        ChangeGunPose("Running");
        SetAnimatorBool("Is Running", true);
        // A point this close to zero means "none chosen", so a real destination at the world
        // origin would be replaced by a random one.
        if (glm::dot(point, point) < 1e-10f) {
            // The upper end is excluded: four points give 0 to 3. The empty list is ruled out
            // below, before the index is used.
            const int pick = engine::Random::Shared().Range(0, static_cast<int>(_targetPoints.size()));
            const engine::Transform* next =
                _targetPoints.empty() ? nullptr : _targetPoints[static_cast<size_t>(pick)].Get();
            if (!next) {
                // Without a patrol point the bot stands where it is.
                if (!std::exchange(_patrolPointsReported, true))
                    engine::Log::Error(GetGameObject()->GetName() +
                                       ": BotMachineGun has no patrol point to go to");
                _navMeshAgent->SetDestination(GetTransform()->Position());
                co_return;
            }
            point = next->Position();
        }
        _navMeshAgent->SetDestination(point);
        _headwayFrom = GetTransform()->Position();
        _headwaySince = engine::Time::TimeAsDouble();
        co_await engine::WaitUntil{
            [this] { return DistanceToDestination() <= PATROL_ARRIVAL || PatrolHeld(); }};
        // Clears the leg just finished, reached or held, so the next round draws a new point.
        point = Vector3(0.0f);
    }
}

// Moves its own mark as it is polled, so it belongs only in the wait of Patrol, which sets the
// mark at the start of each leg. With a mark set at 10 s, a bot 0.6 m away from it at 16.1 s is
// held; had it got 1 m away at 14 s, the count would have begun again from there.
bool BotMachineGun::PatrolHeld() {
    const Vector3 position = GetTransform()->Position();
    const double now = engine::Time::TimeAsDouble();
    if (engine::Math::Distance(position, _headwayFrom) >= PATROL_HEADWAY) {
        _headwayFrom = position;
        _headwaySince = now;
    }
    return now - _headwaySince > PATROL_HOLD_SECONDS;
}

// The agent may halt at its stopping distance. With one of 0.5, waiting for 0.2 would use up the
// full time limit on each side-step.
bool BotMachineGun::SideStepArrived() const {
    return DistanceToDestination() <= std::max(SIDE_STEP_ARRIVAL, _navMeshAgent->StoppingDistance);
}

// Each round is a short random side-step, one burst and a sight check, repeated while the target
// lives and stays visible. On every way out of the loop it hands over to Patrol.
engine::Routine BotMachineGun::Engage() {
    // The bot faces its target while it side-steps and fires; its walk must not turn it away.
    _engaging = true;
    _navMeshAgent->UpdateRotation = false;
    while (_target && _target->Health() != 0) {
        engine::Random& random = engine::Random::Shared();
        const float rx = random.Range(-SIDE_STEP, SIDE_STEP);
        const float rz = random.Range(-SIDE_STEP, SIDE_STEP);
        _navMeshAgent->SetDestination(GetTransform()->Position() + Vector3(rx, 0.0f, rz));
        ChangeGunPose("Running");
        SetAnimatorBool("Is Firing", false);
        SetAnimatorBool("Is Running", true);
        // Fixed for the whole side-step; Burst works out a fresh aim once the step is over.
        const Quaternion aim = AimingRotation();
        const double giveUp = engine::Time::TimeAsDouble() + SIDE_STEP_TIME_LIMIT;
        while (!SideStepArrived() && _target && engine::Time::TimeAsDouble() < giveUp) {
            TurnStep(aim);
            co_await engine::EndOfFrame{};
        }
        // Raised before the burst starts: a burst that finds its target gone ends at once and
        // must leave the flag cleared.
        _isShooting = true;
        StartCoroutine(Burst());
        co_await engine::WaitUntil{[this] { return !_isShooting; }};
        // A target that fell in plain view also comes this way: the loop condition then ends the
        // fight with _target still set, a case Update allows for.
        if (IsTargetInSight()) continue;
        SetAnimatorBool("Is Firing", false);
        // With no target held, Update searches again while the bot patrols.
        _target = nullptr;
        break;
    }
    // With the default limit of 20, a bot 12 away from the last known position walks there first,
    // and one 25 away goes to a random patrol point.
    const bool farAway = engine::Math::Distance(GetTransform()->Position(), _targetLastPos) >
                         _maxDistanceToLookingForEnemyBalance;
    StartCoroutine(Patrol(farAway ? Vector3(0.0f) : _targetLastPos));
}

// Turns to the target, waits AIM_DELAY and fires BURST_SHOTS times. With the default delays this
// takes about 0.95 s after the turn: 0.5 s, then three times 0.05 s of light and 0.1 s of pause.
// Each way out must clear _isShooting, or Engage would wait for good.
engine::Routine BotMachineGun::Burst() {
    if (!_target || _target->Health() == 0) {
        _isShooting = false;
        co_return;
    }
    // Taken once, so a target that keeps moving cannot draw the turn out; FireBullet reads its
    // position anew for each shot.
    const Quaternion aim = AimingRotation();
    while (!SameRotation(GetTransform()->Rotation(), aim)) {
        TurnStep(aim);
        co_await engine::EndOfFrame{};
    }
    ChangeGunPose("Firing");
    SetAnimatorBool("Is Firing", true);
    co_await engine::WaitForSeconds{AIM_DELAY};
    for (int shot = 0; shot < BURST_SHOTS; ++shot) {
        // The target can vanish during the waits, and FireBullet dereferences it.
        if (!_target) break;
        FireBullet();
        if (_muzzleParticles) _muzzleParticles->Emit(1);
        if (_audioSource && _shootClip) _audioSource->PlayOneShot(_shootClip);
        if (_muzzleFlashLight) _muzzleFlashLight->SetEnabled(true);
        co_await engine::WaitForSeconds{_lightDuration};
        if (_muzzleFlashLight) _muzzleFlashLight->SetEnabled(false);
        co_await engine::WaitForSeconds{_shootDelayBalance};
    }
    _isShooting = false;
}

// Sends the bullet from the muzzle toward a point above the target's position, with random spread.
// It relies on the template check in Start and on a target being present, which Burst tests before
// each shot.
void BotMachineGun::FireBullet() {
    ++_shotsFired;
    const Vector3 muzzle = _bulletSpawnPoint->Position();
    BulletScript* bullet =
        Instantiate(*_bulletTemplate->GetComponent<BulletScript>(), muzzle, _bulletSpawnPoint->Rotation());
    const engine::GameObject* target = _target->GetGameObject();
    const float height = target->CompareTag("Player") ? PLAYER_AIM_HEIGHT : BOT_AIM_HEIGHT;
    const Vector3 aimPoint = target->GetTransform()->Position() + Vector3(0.0f, height, 0.0f);
    const Vector3 d = engine::Math::Normalize(aimPoint - muzzle);
    engine::Random& random = engine::Random::Shared();
    const float sx = random.Range(-_shootingSprint, _shootingSprint);
    const float sz = random.Range(-_shootingSprint, _shootingSprint);
    bullet->ShooterType = IsCommandos ? BodyPart::HitterType::Commandos : BodyPart::HitterType::Enemy;
    bullet->Shooter = _characterHealth;
    // The spread shifts only x and z, so shots stray sideways but hardly in height. The sum is not
    // normalized again: a direction of (0, 0, 1) with sx 0.05, sz 0 and a force of 100 gives (5,
    // 0, 100), a little faster than 100.
    bullet->BulletBody->SetVelocity(
        Vector3((d.x + sx) * _bulletForce, d.y * _bulletForce, (d.z + sz) * _bulletForce));
    // A casing is a picture only: not made where nothing draws.
    if (_casingTemplate && _casingSpawnPoint && engine::Engine::Current().Drawing())
        Instantiate(*_casingTemplate, _casingSpawnPoint->Position(), _casingSpawnPoint->Rotation());
}

int BotMachineGun::CalculateDamage(BodyPart::BodyType bodyType, WeaponType weaponType) {
    struct Range {
        int low;
        int high;
    };
    // Rows by body region, columns machine gun and handgun; both ends can be drawn.
    static constexpr Range TABLE[4][2] = {
        {{90, 99}, {70, 89}},
        {{12, 17}, {3, 7}},
        {{16, 23}, {12, 17}},
        {{12, 17}, {7, 12}},
    };
    const auto row = static_cast<int>(bodyType);
    const auto column = static_cast<int>(weaponType);
    // A value outside the table does no damage instead of reading past its end.
    if (row < 0 || row >= 4 || column < 0 || column >= 2) return 0;
    const Range range = TABLE[row][column];
    // The random range leaves out its upper end, hence the 1: legs in the second column, 7 to 12,
    // are drawn as Range(7, 13).
    return engine::Random::Shared().Range(range.low, range.high + 1);
}

void BotMachineGun::OnHit(BodyPart::HitData data) {
    // A fallen bot stays in the scene until its delayed removal and can still be struck; without
    // this test a later hit would run Die and raise OnKill again.
    if (!Enabled() || IsDead()) return;
    const int damage = CalculateDamage(data.BodyType, data.WeaponType);
    _characterHealth->OnHit(damage);
    ShowDamage(damage);
    // Runs before the death check, so the hit that kills still counts in HitsCount. If it starts
    // an Engage, Die stops that again.
    TurnOnShooter(data);
    if (IsDead()) {
        Die(data.Velocity);
        CharacterHealth* shooter = data.Shooter.Get();
        // Raised with an empty reference when the hit has no shooter.
        Game().OnKill.Raise(engine::Ref<engine::GameObject>(shooter ? shooter->GetGameObject() : nullptr));
    }
    ChangeGunPose("Hit Reaction");
    if (_animator) _animator->SetTrigger("Hit");
}

void BotMachineGun::ShowDamage(int damage) const {
    // Only looked at, like the casings.
    if (!_damageTemplate || !_damageSpawnPoint || !engine::Engine::Current().Drawing()) return;
    engine::GameObject* popup = Instantiate(*_damageTemplate, _damageSpawnPoint.Get());
    if (engine::Text* text = popup->GetComponentInChildren<engine::Text>())
        text->Value = std::to_string(damage);
}

void BotMachineGun::TurnOnShooter(const BodyPart::HitData& data) {
    CharacterHealth* shooter = data.Shooter.Get();
    if (!shooter) return;
    // Only a shooter of the other side draws the bot's attention: a Commandos bot struck by the
    // player or a fellow Commandos keeps its target.
    if (IsCommandos) {
        if (shooter->CompareTag("Enemy")) Retarget(shooter);
        return;
    }
    if (shooter->CompareTag("Commandos")) {
        Retarget(shooter);
    } else if (shooter->CompareTag("Player")) {
        Retarget(shooter);
        // Counts only the player's hits on enemy bots.
        Game().HitsCount += 1;
    }
}

void BotMachineGun::Retarget(CharacterHealth* shooter) {
    // An engaged bot turns its side-step and burst under way on the shooter instead of starting
    // over: restarting on every hit would keep a bot under steady fire from ever firing back.
    if (!_engaging) {
        SetTarget(shooter);
        return;
    }
    _target = shooter;
    // Set at once, so Engage has the shooter's place even if it ends before the next Update.
    _targetLastPos = shooter->GetTransform()->Position();
}

// Routines stop first, so none of them sets a new destination or fires for the fallen bot.
void BotMachineGun::Die(Vector3 direction) {
    StopRoutines();
    _engaging = false;
    if (_marker) _marker->SetActive(false);
    // An animator left on would go on posing the bones that the ragdoll is about to move.
    if (_animator) _animator->SetEnabled(false);
    _navMeshAgent->SetDestination(GetTransform()->Position());
    _characterRagdoll->TurnOn();
    _characterRagdoll->ThroughTo(direction, RAGDOLL_PUSH);
    // The delay leaves the body lying for a while; OnDestroy raises OnDestroyed only when the
    // removal takes place.
    Destroy(GetGameObject(), REMOVAL_DELAY);
}

void BotMachineGun::ChangeGunPose(const char* pose) const {
    if (_gunRotation) _gunRotation->ChangeAnglesState(pose, 0.0f);
}

void BotMachineGun::SetAnimatorBool(const char* name, bool value) const {
    if (_animator) _animator->SetBool(name, value);
}
