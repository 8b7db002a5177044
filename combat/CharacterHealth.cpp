/*
 * Subtracts a hit from health and announces the result: 8 minus 12 gives 0.
 */
#include "combat/CharacterHealth.h"

#include <algorithm>

#include "engine/core/Random.h"

void CharacterHealth::OnHit(int damage) {
    if (damage == 0) damage = engine::Random::Shared().Range(5, 15);
    _health = std::max(_health - damage, 0);
    OnChange.Raise(_health);
}
