#pragma once

#include "combat/CombatRegistration.h"
#include "combat/WeaponType.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Vector.h"

class Character;
class CharacterHealth;

// One hit collider of a fighter: hands the hits of its region on to the owner, unless they come
// from the owner's own side.
class BodyPart : public engine::Behaviour {
public:
    enum class BodyType { Head = 0, Arms = 1, Body = 2, Legs = 3 };
    enum class HitterType { Commandos = 0, Enemy = 1 };

    struct HitData {
        // Unit direction of the blow, or zero.
        engine::Vector3 Velocity{0.0f};
        ::WeaponType WeaponType = ::WeaponType::MachineGun;
        BodyPart::HitterType HitterType = BodyPart::HitterType::Commandos;
        engine::Ref<CharacterHealth> Shooter;
        BodyPart::BodyType BodyType = BodyPart::BodyType::Head;
    };

    void Start() override;
    // Without its fighter a body part takes no hits (reported once, at start).
    void Hit(HitData data);

    engine::Ref<Character> character;

private:
    friend class CombatRegistration;

    BodyType _bodyType = BodyType::Body;
    HitterType _characterType = HitterType::Commandos;
};
