/*
 * Declares the three shared fields; an override must call this version too, as
 * GameSystemWithScreen does, to have them filled.
 */
#include "framework/GameSystem.h"

#include "framework/GameConfig.h"
#include "framework/GameData.h"
#include "framework/Injector.h"
#include "framework/PlayerData.h"

namespace Veltrum {

void GameSystem::DeclareInjections(const Injector& injector) {
    injector.Field(player);
    injector.Field(config);
    injector.Field(game);
}

}  // namespace Veltrum
