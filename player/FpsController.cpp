/*
 * Turns look and move input into rotation and velocity of the player's rigidbody, and shows the
 * selected weapon. Start gathers the components and sets _ready only when none is missing; until
 * then Update and FixedUpdate do nothing. Update handles weapon switches, the arms' position,
 * jumps and footsteps, while FixedUpdate turns the body and then moves it. The two share
 * _isGrounded, which FixedUpdate clears at its end and the collision callbacks set again while
 * there is ground below.
 */
#include "player/FpsController.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>

#include "combat/CharacterHealth.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Format.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "framework/GameBalance.h"
#include "framework/GameData.h"
#include "framework/PlayerData.h"
#include "player/MobileInput.h"
#include "player/PlayerGame.h"

namespace FPSControllerVrek {

namespace {

using engine::Vector3;

constexpr float LOOK_LIMIT = 90.0f;
// Keeps the pitch just inside its limits. With limits of 90 it stops at 89.99, short of the
// vertical, where a yaw read from Euler angles is no longer well defined.
constexpr float LIMIT_MARGIN = 0.01f;
// Compared with the squared speed, so movement counts from about 0.32 units per second.
constexpr float MOVING_SQUARED_SPEED = 0.1f;
constexpr float NO_DIRECTION = 0.00001f;
constexpr const char* TYPE = "FpsController";

// True only when the input record exists, so code behind this test may use Instance without
// checking it again.
bool TouchMode() {
    return MobileInput::Instance && MobileInput::Instance->IsMobile;
}

bool HasInput() {
    return engine::InputSystem::CurrentOrNull() != nullptr;
}

float AxisRaw(const std::string& name) {
    return HasInput() ? engine::Input::GetAxisRaw(name) : 0.0f;
}

// Gives unit length or zero, never a division by a tiny length. Diagonal input is therefore no
// faster than straight input, and a half-pushed stick gives full speed.
Vector3 Direction(const Vector3& v) {
    const float length = glm::length(v);
    return length > NO_DIRECTION ? v / length : Vector3(0.0f);
}

}  // namespace

// Steps a critically damped spring, with e approximating exp(-x). The caller must keep rate
// between steps. From 0 towards 10 with rate 0, smoothTime 0.125 and dt 0.02, omega is 16, x is
// 0.32 and e about 0.726, so the result is about 0.41 and rate becomes about 37.
float FpsController::SmoothDamp(float current, float target, float& rate, float smoothTime, float dt) {
    // A smoothTime of 0 would divide by zero in the next step.
    smoothTime = std::max(0.0001f, smoothTime);
    const float omega = 2.0f / smoothTime;
    const float x = omega * dt;
    const float e = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    const float change = current - target;
    const float temp = (rate + omega * change) * dt;
    rate = (rate - omega * temp) * e;
    float result = target + (change + temp) * e;
    // The step reached or passed the target, so it ends there with no rate left to swing past it.
    if ((target - current > 0.0f) == (result > target)) {
        result = target;
        rate = 0.0f;
    }
    return result;
}

float FpsController::SmoothVelocity::Update(float target, float smoothTime) {
    _current = SmoothDamp(_current, target, _currentVelocity, smoothTime, engine::Time::DeltaTime());
    return _current;
}

// Brings the difference into the range above -180 up to 180 before smoothing. From 350 to 10, fmod
// gives -340, which becomes 20, so the angle heads for 370 instead of turning back. The stored
// angle is not wrapped and may leave 0 to 360.
float FpsController::SmoothRotation::Update(float target, float smoothTime) {
    float difference = std::fmod(target - _current, 360.0f);
    if (difference < 0.0f) difference += 360.0f;
    if (difference > 180.0f) difference -= 360.0f;
    _current =
        SmoothDamp(_current, _current + difference, _currentVelocity, smoothTime, engine::Time::DeltaTime());
    return _current;
}

float FpsController::FpsInput::RotateX() const {
    return TouchMode() ? MobileInput::Instance->RotationAxisRaw.x : AxisRaw(rotateX);
}

float FpsController::FpsInput::RotateY() const {
    return TouchMode() ? MobileInput::Instance->RotationAxisRaw.y : AxisRaw(rotateY);
}

// The sideways axis: MoveCharacter puts this on local x and Strafe on local z.
float FpsController::FpsInput::Move() const {
    return TouchMode() ? MobileInput::Instance->MoveAxis : AxisRaw(move);
}

float FpsController::FpsInput::Strafe() const {
    return TouchMode() ? MobileInput::Instance->StrafeAxis : AxisRaw(strafe);
}

bool FpsController::FpsInput::Run() const {
    if (TouchMode()) return MobileInput::Instance->Run;
    return HasInput() && engine::Input::GetButton(run);
}

// The desktop press is reported only in the frame it happens, so this belongs in Update; a physics
// step could miss it.
bool FpsController::FpsInput::Jump() const {
    if (TouchMode()) return MobileInput::Instance->Jump;
    return HasInput() && engine::Input::GetButtonDown(jump);
}

// Looks the components up afresh, so it does not depend on Start having run.
std::vector<std::string> FpsController::Problems() const {
    std::vector<std::string> problems;
    if (!arms) problems.emplace_back("arms: missing");
    if (weapons.empty()) problems.emplace_back("weapons: empty");
    for (size_t i = 0; i < weapons.size(); ++i) {
        if (!weapons[i]) problems.push_back("weapons[" + std::to_string(i) + "]: missing");
    }
    if (!GetComponent<engine::Rigidbody>()) problems.emplace_back("(object): needs a Rigidbody");
    if (!GetComponent<engine::CapsuleCollider>()) problems.emplace_back("(object): needs a CapsuleCollider");
    if (!GetComponent<engine::AudioSource>()) problems.emplace_back("(object): needs an AudioSource");
    if (!GetComponent<CharacterHealth>()) problems.emplace_back("(object): needs a CharacterHealth");
    return problems;
}

void FpsController::Start() {
    _rigidbody = GetComponent<engine::Rigidbody>();
    _collider = GetComponent<engine::CapsuleCollider>();
    _audioSource = GetComponent<engine::AudioSource>();
    _characterHealth = GetComponent<CharacterHealth>();
    // The chain stops at the first missing piece and leaves _ready false, which keeps the
    // controller idle.
    if (!PlayerGame::Require(*this, TYPE, _rigidbody, "a Rigidbody") ||
        !PlayerGame::Require(*this, TYPE, _collider, "a CapsuleCollider") ||
        !PlayerGame::Require(*this, TYPE, _audioSource, "an AudioSource") ||
        !PlayerGame::Require(*this, TYPE, _characterHealth, "a CharacterHealth") ||
        !PlayerGame::Require(*this, TYPE, arms, "its arms")) {
        return;
    }
    // Contacts must not tip or spin the capsule; RotateCameraAndCharacter alone turns it.
    _rigidbody->Constraints = engine::RigidbodyConstraints::FreezeRotation;
    arms->SetPositionAndRotation(GetTransform()->Position(), GetTransform()->Rotation());
    _audioSource->Clip = walkingSound;
    _audioSource->Loop = true;
    _rotationX = SmoothRotation(RotationXRaw());
    _rotationY = SmoothRotation(RotationYRaw());
    _velocityX = SmoothVelocity();
    _velocityZ = SmoothVelocity();
    ValidateLookLimits();
    _ready = true;
}

void FpsController::ValidateLookLimits() {
    const auto clampLimit = [](float& limit) {
        if (limit >= -LOOK_LIMIT && limit <= LOOK_LIMIT) return;
        engine::Log::Warning(engine::Format("Rotation restrictions should be between {0} and {1} degrees.",
                                            -LOOK_LIMIT, LOOK_LIMIT));
        limit = std::clamp(limit, -LOOK_LIMIT, LOOK_LIMIT);
    };
    clampLimit(minVerticalAngle);
    clampLimit(maxVerticalAngle);
    // std::clamp needs its low bound first, so reversed limits are swapped. Limits of 120 and -30
    // are clamped to 90 and -30, then become -30 and 90.
    if (maxVerticalAngle < minVerticalAngle) {
        engine::Log::Warning("maxVerticalAngle should be greater than minVerticalAngle.");
        std::swap(minVerticalAngle, maxVerticalAngle);
    }
}

bool FpsController::Active() const {
    return _ready && PlayerGame::InPlay();
}

void FpsController::Update() {
    if (!Active() || !MobileInput::Instance) return;
    // _weaponId starts at 0, so an initial selection of 0 causes no switch and leaves the weapons
    // as the set-up shows them.
    if (MobileInput::Instance->WeaponId != _weaponId) SwitchWeapon(MobileInput::Instance->WeaponId);
    PlaceArms();
    if (_isGrounded && input.Jump()) {
        // Cleared at once, because several frames may pass before the next physics step and each
        // could otherwise add another jump.
        _isGrounded = false;
        _rigidbody->AddForce(engine::VECTOR_UP * jumpForce, engine::ForceMode::Impulse);
    }
    Footsteps();
}

// Hides all weapons before showing one. An id out of range or an empty slot leaves none shown, and
// the event is raised even then, after the objects have changed.
void FpsController::SwitchWeapon(int id) {
    _weaponId = id;
    for (const auto& weapon : weapons) {
        if (weapon) weapon->SetActive(false);
    }
    if (id >= 0 && id < static_cast<int>(weapons.size()) && weapons[static_cast<size_t>(id)]) {
        weapons[static_cast<size_t>(id)]->SetActive(true);
    }
    PlayerGame::Data().OnChangeWeapon.Raise();
}

void FpsController::PlaceArms() {
    arms->SetPosition(GetTransform()->TransformPoint(armPosition));
}

void FpsController::Footsteps() {
    const Vector3 velocity = _rigidbody->Velocity();
    if (_isGrounded && glm::dot(velocity, velocity) > MOVING_SQUARED_SPEED) {
        _audioSource->Clip = input.Run() ? runningSound : walkingSound;
        if (!_audioSource->IsPlaying()) _audioSource->Play();
    } else if (_audioSource->IsPlaying()) {
        _audioSource->Pause();
    }
}

// Turning comes first because MoveCharacter converts the input with the body's new heading. At
// zero health the player can still look around but no longer walks.
void FpsController::FixedUpdate() {
    if (!Active()) return;
    const float sensitivity = PlayerGame::Settings().Sensitivity;
    mobileMouseSensitivityX = sensitivity;
    mobileMouseSensitivityY = sensitivity;
    RotateCameraAndCharacter();
    if (_characterHealth->Health() != 0) MoveCharacter();
    // Cleared last, since the wall check during movement reads it; the next contact with ground
    // sets it again.
    _isGrounded = false;
}

// The smoothed inputs are turns for this step, not absolute angles, and are multiplied onto the
// arms' rotation. Yaw goes round the world's up axis, expressed in the arms' own space, so looking
// up or down adds no roll. The body takes only the yaw.
void FpsController::RotateCameraAndCharacter() {
    const float a = _rotationX.Update(RotationXRaw(), mobileRotationSmoothness);
    const float b = RestrictVerticalRotation(_rotationY.Update(RotationYRaw(), mobileRotationSmoothness));
    // Stores the restricted value so that the smoother does not go on from a turn the limit
    // refused.
    _rotationY.SetCurrent(b);
    const Vector3 up = arms->InverseTransformDirection(engine::VECTOR_UP);
    const engine::Quaternion q = arms->Rotation() * engine::Math::AngleAxis(a, up) *
                                 engine::Math::AngleAxis(b, Vector3(-1.0f, 0.0f, 0.0f));
    GetTransform()->SetRotation(engine::Math::Euler(0.0f, engine::Math::EulerAngles(q).y, 0.0f));
    // Set after the body, so the arms end at q even if turning the body carries them along.
    arms->SetRotation(q);
}

// Bounds this step's turn so that the resulting pitch stays within the limits. A positive b lowers
// the pitch p: at p = 30 with limits of -90 and 90, b may run from -59.99 to 119.99, which leaves
// the pitch between 89.99 and -89.99.
float FpsController::RestrictVerticalRotation(float b) const {
    float p = engine::Math::EulerAngles(arms->Rotation()).x;
    while (p > 180.0f) p -= 360.0f;
    while (p <= -180.0f) p += 360.0f;
    const float lo = p + minVerticalAngle + LIMIT_MARGIN;
    const float hi = p + maxVerticalAngle - LIMIT_MARGIN;
    return std::clamp(b, lo, hi);
}

void FpsController::MoveCharacter() {
    const Vector3 direction =
        GetTransform()->TransformDirection(Direction(Vector3(input.Move(), 0.0f, input.Strafe())));
    const Veltrum::GameBalance& balance = PlayerGame::Balance();
    const float speed = input.Run() ? balance.PlayerRunSpeed : balance.PlayerMoveSpeed;
    const Vector3 v = direction * speed;
    // Pushing on against a wall in mid-air could hold the body there, so this step adds no force
    // and the smoothers restart from zero.
    if (CheckCollisionsWithWalls(v)) {
        _velocityX.SetCurrent(0.0f);
        _velocityZ.SetCurrent(0.0f);
        return;
    }
    const float vx = _velocityX.Update(v.x, movementSmoothness);
    const float vz = _velocityZ.Update(v.z, movementSmoothness);
    const Vector3 current = _rigidbody->Velocity();
    // Adds just the missing velocity, whatever the mass: 3 wanted and 2.5 present gives 0.5. The
    // zero y leaves falling and jumping alone.
    _rigidbody->AddForce(Vector3(vx - current.x, 0.0f, vz - current.z), engine::ForceMode::VelocityChange);
}

// Only the first count entries belong to this cast. The player's own collider is skipped, as the
// casts start inside it.
bool FpsController::HitsOther(std::span<engine::RaycastHit> hits, int count) const {
    const bool found = std::any_of(hits.begin(), hits.begin() + count, [this](const engine::RaycastHit& hit) {
        return hit.Collider && hit.Collider != _collider.Get();
    });
    // Stale entries must never be read by a later step.
    if (found) std::fill(hits.begin(), hits.end(), engine::RaycastHit{});
    return found;
}

bool FpsController::CheckCollisionsWithWalls(const Vector3& velocity) {
    if (_isGrounded) return false;
    // Distance from the capsule's centre to the centre of each end sphere: height 2 and radius 0.5
    // give 0.5.
    const float half = _collider->Height * 0.5f - _collider->Radius;
    const Vector3 c = _collider->GetBounds().Center;
    const int count = engine::Physics::CapsuleCastNonAlloc(
        c + Vector3(0.0f, half, 0.0f), c - Vector3(0.0f, half, 0.0f), _collider->Radius, Direction(velocity),
        _wallCastResults, _collider->Radius * 0.04f, engine::Physics::ALL_LAYERS,
        engine::QueryTriggerInteraction::Ignore);
    return HitsOther(_wallCastResults, count);
}

void FpsController::OnCollisionStay(const engine::Collision&) {
    // One ground found this step is enough; further contacts could only confirm it.
    if (!_ready || _isGrounded) return;
    const engine::Bounds bounds = _collider->GetBounds();
    // Slightly narrower than the body, so a wall touching its side is not taken for ground. With
    // extents of 0.5 and 1 the radius is 0.49 and the cast 0.755 long, reaching 0.245 below the
    // feet.
    const float radius = bounds.Extents.x - 0.01f;
    const int count = engine::Physics::SphereCastNonAlloc(
        bounds.Center, radius, -engine::VECTOR_UP, _groundCastResults, bounds.Extents.y - radius * 0.5f,
        engine::Physics::ALL_LAYERS, engine::QueryTriggerInteraction::Ignore);
    if (HitsOther(_groundCastResults, count)) _isGrounded = true;
}

// Each hit passes on a fixed 100, whatever the hit data holds. Hits before Start or after death
// are ignored.
void FpsController::OnHit(BodyPart::HitData) {
    if (_characterHealth && _characterHealth->Health() > 0) _characterHealth->OnHit(100);
}

}  // namespace FPSControllerVrek
