#pragma once

#include "engine/core/Behaviour.h"

namespace Veltrum {

// Puts the bootstrap's player data and game data below its object for inspection.
class DatasDrawer : public engine::Behaviour {
public:
    void Start() override;
};

}  // namespace Veltrum
