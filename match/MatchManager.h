#pragma once

#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace engine {
class Registry;
}
class BotSpawner;

// Starts and stops both teams' bots for the match of its scene.
class MatchManager : public engine::Behaviour {
public:
    // The one created last.
    static MatchManager* Instance() { return _instance.Get(); }

    // What the scene with this build index lacks for a match: its match manager, one of the
    // spawners, bots in either team, or the player. Empty when a match can begin.
    static std::string MissingParts(int sceneId);

    void Awake() override;
    void Start() override;
    // Both do nothing once the start found no bootstrap.
    void StartMatch();
    void StopMatch();

private:
    friend void RegisterMatchComponents(engine::Registry& registry);

    void StartBots();
    void StopBots();

    static engine::Ref<MatchManager> _instance;

    engine::Ref<BotSpawner> _commandosSpawner;
    engine::Ref<BotSpawner> _enemiesSpawner;
};
