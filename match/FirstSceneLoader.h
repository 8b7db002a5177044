#pragma once

#include "engine/core/Behaviour.h"

namespace engine {
class Registry;
}

// Asks for the scene the game opens with once the boot scene's framework has started: the menu.
class FirstSceneLoader : public engine::Behaviour {
public:
    void Start() override;

private:
    friend void RegisterMatchComponents(engine::Registry& registry);

    int _sceneIndex = 1;
};
