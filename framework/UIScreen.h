#pragma once

#include <set>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "framework/GameStateID.h"
#include "framework/IUIScreen.h"
#include "framework/Injectable.h"

namespace Veltrum {

// A screen that shows its content object when opened and hides it when closed. Screens open
// with the states they list and close on every state change.
class UIScreen : public engine::Behaviour, public IUIScreen, public Injectable {
public:
    void Awake() override;
    void Start() override;
    // Without its content object a screen only reports it once, at start.
    void Open() override;
    void Close() override;
    virtual void Subscribe() {}
    void TryOpenWithState(GameStateID id);

    bool shouldOpenWithState = false;
    bool getScreenFromChild = true;
    engine::Ref<engine::GameObject> screen;
    std::vector<GameStateID> statesToOpenWith;
    bool hideElementsOnOpen = false;
    bool showElementsOnHide = false;
    std::vector<engine::Ref<engine::GameObject>> elementsToHideOnOpen;
    std::vector<engine::Ref<engine::GameObject>> elementsToShowOnHide;

private:
    std::set<GameStateID> statesMap;
};

}  // namespace Veltrum
