/*
 * Ties the player's body to its health: a drop to 0 freezes the rigidbody and raises OnDied, and
 * OnRelive undoes both the freeze and the damage. The kinematic flag doubles as the dead flag, so
 * one life announces one death.
 */
#include "player/Player.h"

#include "combat/CharacterHealth.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Rigidbody.h"
#include "framework/Bootstrap.h"
#include "framework/GameData.h"
#include "player/MobileInput.h"
#include "player/PlayerGame.h"

void Player::OnEnable() {
    // Keeps a second enable from adding the listener twice; after a failed Require the flag stays
    // false, so the next enable tries again.
    if (_subscribed) return;
    _health = GetComponent<CharacterHealth>();
    _rb = GetComponent<engine::Rigidbody>();
    if (!PlayerGame::Require(*this, "Player", _health, "a CharacterHealth") ||
        !PlayerGame::Require(*this, "Player", _rb, "a Rigidbody")) {
        return;
    }
    _health->OnChange.AddListener(this, &Player::OnChangeHealth);
    _subscribed = true;
}

void Player::OnChangeHealth(int health) {
    if (PlayerGame::HasData()) PlayerGame::Data().OnDamage.Raise(health);
    // A frozen body is already dead: later zero-health changes announce nothing.
    if (health != 0 || _rb->IsKinematic) return;
    _rb->IsKinematic = true;
    OnDied.Raise();
}

void Player::OnRelive() {
    _rb->IsKinematic = false;
    _health->SetHealth(CharacterHealth::FULL_HEALTH);
    _health->OnChange.Raise(CharacterHealth::FULL_HEALTH);
    GetGameObject()->SetLayer(SPAWN_SHIELD_LAYER);
    if (MobileInput::Instance) MobileInput::Instance->Reset();
    PlayerGame::Data().RespawnsCount += 1;
}
