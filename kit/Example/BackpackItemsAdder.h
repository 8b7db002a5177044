#pragma once

#include "engine/core/Behaviour.h"

namespace engine {
class GameObject;
}

namespace Tessivar::Example {

// A spot that adds items to (or takes items from) the backpack of whoever steps on it.
class BackpackItemsAdder : public engine::Behaviour {
public:
    bool _isAdder = true;
    int _itemsCount = 1;

    void Start() override;
    void OnEnter(engine::GameObject* other);
};

}  // namespace Tessivar::Example
