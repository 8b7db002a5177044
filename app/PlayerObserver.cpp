/*
 * Counts kills and deaths through listeners that Attach adds, while the other counters are read
 * from the current game data on each call and give 0 when there is none.
 */
#include "app/PlayerObserver.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "framework/Bootstrap.h"
#include "framework/GameData.h"
#include "player/Player.h"

namespace {

const Veltrum::GameData* Data() {
    const Veltrum::Bootstrap* bootstrap = Veltrum::Bootstrap::Instance();
    return bootstrap ? bootstrap->GetGameData() : nullptr;
}

}  // namespace

bool PlayerObserver::Attach() {
    Player* player = engine::Engine::Current().FindObjectOfType<Player>();
    Veltrum::Bootstrap* bootstrap = Veltrum::Bootstrap::Instance();
    // Checked before the first listener is added, so a false result leaves nothing subscribed.
    if (!player || !bootstrap || !bootstrap->GetGameData()) return false;
    // Both listeners keep this object's address, so it must stay in place while the events can
    // fire. A second successful Attach would count each event twice.
    player->OnDied.AddListener([this] { ++_deaths; });
    bootstrap->GetGameData()->OnKill.AddListener([this](engine::Ref<engine::GameObject> killer) {
        if (killer && killer->CompareTag("Player")) ++_kills;
    });
    return true;
}

int PlayerObserver::Respawns() const {
    return Data() ? Data()->RespawnsCount : 0;
}

int PlayerObserver::Shots() const {
    return Data() ? Data()->ShootsCount : 0;
}

int PlayerObserver::Hits() const {
    return Data() ? Data()->HitsCount : 0;
}

int PlayerObserver::Grenades() const {
    return Data() ? Data()->GrenadesCount : 0;
}
