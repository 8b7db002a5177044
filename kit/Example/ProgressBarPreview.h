#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "kit/ProgressBar.h"

namespace Tessivar::Example {

// Runs its bar down from 20 at _speed per second, over and over.
class ProgressBarPreview : public engine::Behaviour {
public:
    static constexpr float FULL = 20.0f;
    float _speed = 5.0f;

    void Start() override;

private:
    engine::Routine RunDown();
    engine::Ref<ProgressBar> _progressBar;
};

}  // namespace Tessivar::Example
