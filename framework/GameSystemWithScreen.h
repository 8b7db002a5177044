#pragma once

#include "engine/core/Ref.h"
#include "framework/GameSystem.h"
#include "framework/Injector.h"

namespace Veltrum {

// A system that drives one typed screen, which the start sequence injects into `screen`.
template <class TScreen>
class GameSystemWithScreen : public GameSystem {
public:
    void DeclareInjections(const Injector& injector) override {
        GameSystem::DeclareInjections(injector);
        injector.Field(screen);
    }

protected:
    GameSystemWithScreen() = default;

    engine::Ref<TScreen> screen;
};

}  // namespace Veltrum
