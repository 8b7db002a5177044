#pragma once

#include "engine/core/Behaviour.h"

// Keeps an object's forward axis pointing at the main camera, mirrored so that what it shows
// reads the right way round.
class LookAtCamera : public engine::Behaviour {
public:
    void OnEnable() override;
    void Update() override;

private:
    bool _mirrored = false;
};
