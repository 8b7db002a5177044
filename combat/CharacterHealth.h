#pragma once

#include "combat/CombatRegistration.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"

// A fighter's health: 100 at creation, never below 0 after a hit.
class CharacterHealth : public engine::Behaviour {
public:
    static constexpr int FULL_HEALTH = 100;

    int Health() const { return _health; }
    void SetHealth(int health) { _health = health; }
    // A damage of 0 stands for a small random one (5 to 14); raises OnChange every time.
    void OnHit(int damage);

    engine::Event<int> OnChange;

private:
    friend class CombatRegistration;

    int _health = FULL_HEALTH;
};
