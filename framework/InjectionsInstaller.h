#pragma once

#include <memory>
#include <vector>

#include "framework/DataAsset.h"
#include "framework/Installer.h"

namespace Veltrum {

// Hands the shared objects to the systems' injectable fields once, when the game is about to
// start: the bootstrap's objects first, then the extra configuration records.
class InjectionsInstaller : public Installer {
public:
    int Order() const override { return 100; }
    void Process() override;
    void Inject();

    std::vector<std::shared_ptr<const DataAsset>> additionalInjections;
};

}  // namespace Veltrum
