#pragma once

#include <optional>

#include "engine/core/SceneEvent.h"
#include "engine/ui/PointerHandlers.h"
#include "engine/ui/Selectable.h"

namespace engine {

// A push button. OnClick fires when a press is released over the button; OnPress and OnRelease
// fire when a pointer goes down on it and when that pointer goes up again, for on-screen
// controls that act while held. Only the pointer whose press the button took can click it. A held button that
// is disabled or removed still releases, so nothing stays held.
class Button : public Selectable,
               public IPointerDownHandler,
               public IPointerUpHandler,
               public IPointerClickHandler {
public:
    SceneEvent<> OnClick;
    SceneEvent<> OnPress;
    SceneEvent<> OnRelease;

    bool IsPressed() const { return _pressed; }
    // Clicks the button as a pointer would (the event system's submit); nothing when it is not
    // interactable.
    void Click();

    void OnPointerDown(PointerEventData& data) override;
    void OnPointerUp(PointerEventData& data) override;
    void OnPointerClick(PointerEventData& data) override;
    void OnDisable() override;

private:
    void Release();

    bool _pressed = false;
    int _pointerId = 0;
    std::optional<int> _clickPointer;
};

}  // namespace engine
