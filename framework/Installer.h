#pragma once

#include "engine/core/Behaviour.h"
#include "framework/IInstaller.h"

namespace Veltrum {

// Component base of the start-up steps placed in the framework's scene.
class Installer : public engine::Behaviour, public IInstaller {
public:
    int Order() const override = 0;
    void Process() override = 0;
};

}  // namespace Veltrum
