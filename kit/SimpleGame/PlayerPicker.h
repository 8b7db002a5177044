#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "kit/SpecialBackpack.h"

namespace engine {
class GameObject;
}

namespace Tessivar::SimpleGame {

// Picks fallen fruit the player touches into the player's special backpack, one kind at a time.
class PlayerPicker : public engine::Behaviour {
public:
    void Start() override;
    void TryPickUp(engine::GameObject* other);

private:
    engine::Ref<SpecialBackpack> _specialBackpack;
};

}  // namespace Tessivar::SimpleGame
