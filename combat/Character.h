#pragma once

#include "combat/BodyPart.h"
#include "engine/core/Behaviour.h"

// A fighter that can be struck: turns the hits it receives into damage by its own rules.
class Character : public engine::Behaviour {
public:
    virtual void OnHit(BodyPart::HitData data) = 0;
};
