#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "kit/Backpack.h"

namespace Tessivar::Example {

// Fills its backpack one item every 0.15 seconds, then starts again from empty.
class BackpackPreview : public engine::Behaviour {
public:
    static constexpr float STEP = 0.15f;

    void Start() override;

private:
    engine::Routine Fill();
    engine::Ref<Backpack> _backpack;
};

}  // namespace Tessivar::Example
