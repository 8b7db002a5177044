#include "combat/DamagePopup.h"

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

void DamagePopup::Start() {
    _placement = GetTransform();
    // A stream of its own, never the match's: how a number drifts must not change the fight.
    _offset = engine::Vector3(engine::Random::Presentation().Range(-1.0f, 1.0f), 1.0f, 0.0f);
    Destroy(GetGameObject(), _destroyTime);
}

void DamagePopup::Update() {
    _placement->Translate(_offset * engine::Time::DeltaTime());
}
