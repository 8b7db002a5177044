/*
 * On start, creates two child objects, one for player data and one for game data, and gives each
 * drawer the matching item from the bootstrap's injection list.
 */
#include "framework/DatasDrawer.h"

#include "engine/core/GameObject.h"
#include "framework/Bootstrap.h"
#include "framework/GameDataDrawer.h"
#include "framework/PlayerDataDrawer.h"

namespace Veltrum {

void DatasDrawer::Start() {
    engine::RequiredParts parts(*this);
    const Bootstrap* bootstrap = Bootstrap::Require(parts);
    // Has to precede the use of bootstrap below; without one, no child objects are created.
    if (!parts.AllFound()) return;
    const std::vector<InjectItem>& items = bootstrap->itemsToInject;
    engine::GameObject* player = engine::GameObject::Create("PlayerData", GetTransform());
    player->AddComponent<PlayerDataDrawer>()->SetData(FirstOfExactType<PlayerData>(items));
    engine::GameObject* game = engine::GameObject::Create("GameData", GetTransform());
    game->AddComponent<GameDataDrawer>()->SetData(FirstOfExactType<GameData>(items));
}

}  // namespace Veltrum
