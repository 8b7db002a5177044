#pragma once

#include <array>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "combat/Character.h"
#include "engine/core/Ref.h"
#include "engine/core/Vector.h"
#include "engine/physics/RaycastHit.h"

namespace engine {
class AudioClip;
class AudioSource;
class CapsuleCollider;
class GameObject;
class Registry;
class Rigidbody;
class Transform;
}  // namespace engine
class CharacterHealth;

namespace FPSControllerVrek {

// The player's body: a capsule under physics that walks, runs, jumps and turns with the look
// input, carries the first-person arms and shows the selected weapon. Works only in the Game
// state while the game is not paused.
class FpsController : public Character {
public:
    // Smooth-damp without a speed limit, as both smoothers step it.
    static float SmoothDamp(float current, float target, float& rate, float smoothTime, float dt);

    class SmoothVelocity {
    public:
        float Current() const { return _current; }
        void SetCurrent(float value) { _current = value; }
        float Update(float target, float smoothTime);

    private:
        float _current = 0.0f;
        float _currentVelocity = 0.0f;
    };

    // Smooths an angle in degrees, always the shorter way round.
    class SmoothRotation {
    public:
        explicit SmoothRotation(float start = 0.0f) : _current(start) {}
        float Current() const { return _current; }
        void SetCurrent(float value) { _current = value; }
        float Update(float target, float smoothTime);

    private:
        float _current;
        float _currentVelocity = 0.0f;
    };

    // Touch values from the input record in touch mode, the named desktop inputs otherwise.
    class FpsInput {
    public:
        std::string rotateX = "Mouse X";
        std::string rotateY = "Mouse Y";
        std::string move = "Horizontal";
        std::string strafe = "Vertical";
        std::string run = "Fire3";
        std::string jump = "Jump";

        float RotateX() const;
        float RotateY() const;
        float Move() const;
        float Strafe() const;
        bool Run() const;
        bool Jump() const;
    };

    std::vector<engine::Ref<engine::GameObject>> weapons;
    engine::Ref<engine::Transform> arms;
    engine::Vector3 armPosition{0.0f};
    std::shared_ptr<const engine::AudioClip> walkingSound;
    std::shared_ptr<const engine::AudioClip> runningSound;
    float movementSmoothness = 0.125f;
    float jumpForce = 35.0f;
    float mobileMouseSensitivityX = 7.0f;
    float mobileMouseSensitivityY = 1.0f;
    float mobileRotationSmoothness = 0.05f;
    float minVerticalAngle = -90.0f;
    float maxVerticalAngle = 90.0f;
    FpsInput input;

    float RotationXRaw() const { return input.RotateX() * mobileMouseSensitivityX; }
    float RotationYRaw() const { return input.RotateY() * mobileMouseSensitivityY; }
    bool IsGrounded() const { return _isGrounded; }
    int WeaponId() const { return _weaponId; }

    // What the set-up lacks for the controller to work, one "<field>: <reason>" per fault.
    std::vector<std::string> Problems() const;

    void Start() override;
    void Update() override;
    void FixedUpdate() override;
    void OnCollisionEnter(const engine::Collision& collision) override { OnCollisionStay(collision); }
    void OnCollisionStay(const engine::Collision& collision) override;
    void OnHit(BodyPart::HitData data) override;

private:
    bool Active() const;
    void ValidateLookLimits();
    void SwitchWeapon(int id);
    void PlaceArms();
    void Footsteps();
    void RotateCameraAndCharacter();
    void MoveCharacter();
    bool CheckCollisionsWithWalls(const engine::Vector3& velocity);
    float RestrictVerticalRotation(float b) const;
    bool HitsOther(std::span<engine::RaycastHit> hits, int count) const;

    engine::Ref<engine::Rigidbody> _rigidbody;
    engine::Ref<engine::CapsuleCollider> _collider;
    engine::Ref<engine::AudioSource> _audioSource;
    SmoothRotation _rotationX;
    SmoothRotation _rotationY;
    SmoothVelocity _velocityX;
    SmoothVelocity _velocityZ;
    engine::Ref<CharacterHealth> _characterHealth;
    bool _isGrounded = false;
    int _weaponId = 0;
    std::array<engine::RaycastHit, 8> _groundCastResults{};
    std::array<engine::RaycastHit, 8> _wallCastResults{};
    bool _ready = false;
};

}  // namespace FPSControllerVrek
