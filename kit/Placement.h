#pragma once

#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/SceneEvent.h"
#include "kit/ProgressBar.h"
#include "kit/UIElement.h"

namespace engine {
class GameObject;
}

namespace Tessivar {

// A spot on the ground that reports the player entering, at once or after the player has stood
// on it for a delay shown on a progress bar. Needs a Trigger on the same object.
class Placement : public UIElement {
public:
    bool _useDelay = false;
    float _delayTime = 0.0f;
    bool _useProgressBar = false;
    engine::Ref<ProgressBar> _progressBar;
    bool _resetOnExit = true;
    engine::SceneEvent<engine::GameObject*> OnEnterPlacement;
    engine::SceneEvent<engine::GameObject*> OnExitPlacement;

    void Awake() override { ShowElement(); }
    void Start() override;

    void OnPlayerEnter(engine::GameObject* player);
    void OnPlayerExit(engine::GameObject* player);

protected:
    void OnShow() override {}
    void OnHide() override {}

private:
    void CheckSetUp() const;
    engine::Routine EnterAfterDelay(engine::Ref<engine::GameObject> player);
};

}  // namespace Tessivar
