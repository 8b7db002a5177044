#include "framework/DatasDrawer.h"

#include "engine/core/GameObject.h"
#include "framework/Bootstrap.h"
#include "framework/GameDataDrawer.h"
#include "framework/PlayerDataDrawer.h"

namespace Veltrum {

namespace {
template <class T>
T* ExactlyOfType(const std::vector<InjectItem>& items) {
    for (const InjectItem& item : items) {
        if (item.object && typeid(*item.object) == typeid(T)) return static_cast<T*>(item.object);
    }
    return nullptr;
}
}  // namespace

void DatasDrawer::Start() {
    const std::vector<InjectItem>& items = Bootstrap::Instance()->itemsToInject;
    engine::GameObject* player = engine::GameObject::Create("PlayerData", GetTransform());
    player->AddComponent<PlayerDataDrawer>()->SetData(ExactlyOfType<PlayerData>(items));
    engine::GameObject* game = engine::GameObject::Create("GameData", GetTransform());
    game->AddComponent<GameDataDrawer>()->SetData(ExactlyOfType<GameData>(items));
}

}  // namespace Veltrum
