#pragma once

#include "combat/CombatRegistration.h"
#include "engine/core/Behaviour.h"

// An ejected casing as a picture only: it drops from where it appeared to the floor below and
// lies there. It has no body, so it pushes nothing, and it draws no random numbers: the match
// plays the same with or without it.
class FallingCasing : public engine::Behaviour {
public:
    void Start() override;
    void Update() override;

private:
    friend class CombatRegistration;

    float _gravity = 9.81f;
    // Height of the casing's centre above the floor when it lies.
    float _restHeight = 0.01f;
    float _fallSpeed = 0.0f;
    float _floorHeight = 0.0f;
    bool _lying = false;
};
