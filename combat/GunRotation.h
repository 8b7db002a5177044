#pragma once

#include <string>
#include <vector>

#include "combat/CombatRegistration.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Vector.h"

// Puts a bot's gun into a fixed local pose per activity: "Idle", "Running", "Firing",
// "Hit Reaction" (entries 0 to 3 of the angles, degrees about x, y, z).
class GunRotation : public engine::Behaviour {
public:
    // Each call applies its pose after its own delay (the next frame for 0), in call order.
    void ChangeAnglesState(std::string name, float delay);

private:
    friend class CombatRegistration;

    static int PoseIndex(const std::string& name);
    engine::Routine ChangeDelay(std::string name, float delay);

    std::vector<engine::Vector3> _angles;
};
