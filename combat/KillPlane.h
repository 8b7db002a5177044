#pragma once

#include "engine/core/Behaviour.h"

namespace engine {
class Collider;
}

// A trigger under the level that ends whatever falls into it: a fighter dies as if hit until
// its health is gone (credited to nobody), any other body is removed.
class KillPlane : public engine::Behaviour {
public:
    void OnTriggerEnter(engine::Collider* other) override;

private:
    static constexpr int MAX_BLOWS = 50;
};
