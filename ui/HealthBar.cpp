/*
 * Shows the health passed along with the game data's damage event, with an optional pulse and
 * sound. Start subscribes and OnDestroy unsubscribes; until the first event the text is left as it
 * was.
 */
#include "ui/HealthBar.h"

#include <string>

#include "engine/animation/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/RequiredParts.h"
#include "engine/ui/Text.h"
#include "framework/Bootstrap.h"

void HealthBar::Start() {
    engine::RequiredParts parts(*this);
    Veltrum::Bootstrap* bootstrap = Veltrum::Bootstrap::Require(parts);
    if (!parts.AllFound()) return;
    // The pulse and the sound are optional.
    _animator = GetGameObject()->GetComponent<engine::Animator>();
    _source = GetGameObject()->GetComponent<engine::AudioSource>();
    bootstrap->GetGameData()->OnDamage.AddListener(this, &HealthBar::OnChangeHealth);
    _listening = true;
}

void HealthBar::OnDestroy() {
    // The game data outlives the map scene this widget belongs to.
    const Veltrum::Bootstrap* bootstrap = Veltrum::Bootstrap::Instance();
    // A listener left behind would point to a destroyed widget. `_listening` stays false when
    // Start gave up early, so there is nothing to remove then.
    if (_listening && bootstrap)
        bootstrap->GetGameData()->OnDamage.RemoveListener(this, &HealthBar::OnChangeHealth);
}

void HealthBar::OnChangeHealth(int health) {
    if (_text) _text->Value = std::to_string(health);
    if (_animator) _animator->SetTrigger(PULSE_TRIGGER);
    if (_source) _source->Play();
}
