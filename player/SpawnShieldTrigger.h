#pragma once

#include "engine/core/Behaviour.h"

// A volume that ends the spawn protection of a fighter walking into it.
class SpawnShieldTrigger : public engine::Behaviour {
public:
    // The layer fighters stand on outside their spawn protection.
    static constexpr int FIGHTERS_LAYER = 8;

    void OnTriggerEnter(engine::Collider* other) override;
};
