#pragma once

#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace engine {
class Animator;
}

namespace Tessivar {

// Plays one animation trigger of its button per click.
class ButtonAnimations : public engine::Behaviour {
public:
    std::string _triggerName;

    void Start() override;
    void OnButtonClick();

private:
    engine::Ref<engine::Animator> _animator;
};

}  // namespace Tessivar
