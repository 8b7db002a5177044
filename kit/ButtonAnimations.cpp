/*
 * Start subscribes to the button on its own object and keeps that object's animator; without an
 * animator a click does nothing, and without a button nothing is subscribed.
 */
#include "kit/ButtonAnimations.h"

#include "engine/animation/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"

namespace Tessivar {

void ButtonAnimations::Start() {
    _animator = GetComponent<engine::Animator>();
    if (engine::Button* button = GetComponent<engine::Button>())
        button->OnClick.AddListener(this, &ButtonAnimations::OnButtonClick);
}

void ButtonAnimations::OnButtonClick() {
    if (engine::Animator* animator = _animator.Get()) animator->SetTrigger(_triggerName);
}

}  // namespace Tessivar
