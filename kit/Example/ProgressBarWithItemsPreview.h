#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "kit/ProgressBarWithItems.h"

namespace Tessivar::Example {

// Lights one more icon of its row every 0.3 seconds up to 5, then starts again at 1.
class ProgressBarWithItemsPreview : public engine::Behaviour {
public:
    static constexpr float STEP = 0.3f;
    static constexpr int LAST = 5;

    void Start() override;

private:
    engine::Routine Count();
    engine::Ref<ProgressBarWithItems> _progressBar;
};

}  // namespace Tessivar::Example
