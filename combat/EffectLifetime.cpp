/*
 * Schedules the whole object's removal, `_lifetime` seconds after Start runs.
 */
#include "combat/EffectLifetime.h"

#include "engine/core/GameObject.h"

void EffectLifetime::Start() {
    Destroy(GetGameObject(), _lifetime);
}
