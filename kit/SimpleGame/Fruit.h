#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "kit/SpecialBackpack.h"

namespace engine {
class Rigidbody;
}

namespace Tessivar::SimpleGame {

// One apple or orange: it hangs on its tree until the tree is full, then falls and can be picked.
class Fruit : public engine::Behaviour {
public:
    SpecialBackpack::ResourceType resourceType = SpecialBackpack::ResourceType::Apple;
    engine::Event<Fruit*> OnPickup;

    void Start() override;
    void FallDown();
    bool IsFallen() const { return _fallen; }

    // Reports the pick once; a fruit cannot be picked again or before it has fallen.
    bool TryPick();

private:
    engine::Ref<engine::Rigidbody> _rigidbody;
    bool _fallen = false;
    bool _picked = false;
};

}  // namespace Tessivar::SimpleGame
