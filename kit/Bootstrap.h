#pragma once

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "kit/Initializable.h"

namespace Halvex::Scripts::Systems {

// Brings the kit's stateful components up to date from storage before their first frame: one
// list when it is created, the other when it starts, each in list order.
class Bootstrap : public engine::Behaviour {
public:
    std::vector<engine::Ref<Tessivar::Initializable>> _scriptsToInitializeOnAwake;
    std::vector<engine::Ref<Tessivar::Initializable>> _scriptsToInitializeOnStart;

    void Awake() override { InitializeAll(_scriptsToInitializeOnAwake); }
    void Start() override { InitializeAll(_scriptsToInitializeOnStart); }

private:
    static void InitializeAll(const std::vector<engine::Ref<Tessivar::Initializable>>& scripts);
};

}  // namespace Halvex::Scripts::Systems
