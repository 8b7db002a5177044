#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"

namespace engine {
class Rigidbody;
}
class CharacterHealth;

// Watches the player's health: freezes the body and announces the death at 0, and restores the
// player when it is relived.
class Player : public engine::Behaviour {
public:
    // The layer a relived player stands on until it walks into a spawn-shield volume.
    static constexpr int SPAWN_SHIELD_LAYER = 28;

    engine::Event<> OnDied;

    void OnEnable() override;
    void OnChangeHealth(int health);
    void OnRelive();

private:
    engine::Ref<CharacterHealth> _health;
    engine::Ref<engine::Rigidbody> _rb;
    bool _subscribed = false;
};
