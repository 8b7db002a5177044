#include "framework/DatasDrawer.h"

#include "engine/core/GameObject.h"
#include "framework/Bootstrap.h"
#include "framework/GameDataDrawer.h"
#include "framework/PlayerDataDrawer.h"

namespace Veltrum {

void DatasDrawer::Start() {
    const std::vector<InjectItem>& items = Bootstrap::Instance()->itemsToInject;
    engine::GameObject* player = engine::GameObject::Create("PlayerData", GetTransform());
    player->AddComponent<PlayerDataDrawer>()->SetData(FirstOfExactType<PlayerData>(items));
    engine::GameObject* game = engine::GameObject::Create("GameData", GetTransform());
    game->AddComponent<GameDataDrawer>()->SetData(FirstOfExactType<GameData>(items));
}

}  // namespace Veltrum
