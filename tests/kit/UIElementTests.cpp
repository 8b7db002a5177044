/*
 * Shows and hides a UI element whose hooks write into a journal that a state listener writes into
 * as well. The order of the entries proves that listeners hear of a change before the element's
 * own hook does, and while IsShowed() still gives the old value.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kit/UIElement.h"
#include "tests/kit/KitTestWorld.h"

namespace Tessivar::testing {
namespace {

using Journal = std::vector<std::string>;

class NotingElement : public UIElement {
public:
    // Not owned, and used by the hooks without a null check, so it must be set before the first
    // show or hide.
    Journal* journal = nullptr;

protected:
    void OnShow() override { journal->push_back("OnShow"); }
    void OnHide() override { journal->push_back("OnHide"); }
};

TEST(UIElementTest, ShowingAndHidingSetTheGroupThenTellListenersThenTheElement) {
    KitTestWorld ui;
    engine::GameObject* object = ui.world.CreateObject("Panel");
    auto* element = object->AddComponent<NotingElement>();
    element->_canvasGroup = object->AddComponent<engine::CanvasGroup>();
    Journal journal;
    element->journal = &journal;
    element->OnElementStateChanged.AddListener(
        [&] { journal.push_back(element->IsShowed() ? "changed, was shown" : "changed, was hidden"); });
    EXPECT_FALSE(element->IsShowed());

    // Each call comes twice in a row: showing a shown element still notifies everyone, and only
    // the listener's text differs.
    const struct {
        bool show;
        Journal expected;
    } steps[] = {
        {true, {"changed, was hidden", "OnShow"}},
        {true, {"changed, was shown", "OnShow"}},
        {false, {"changed, was shown", "OnHide"}},
        {false, {"changed, was hidden", "OnHide"}},
    };
    for (const auto& step : steps) {
        journal.clear();
        step.show ? element->ShowElement() : element->HideElement();
        EXPECT_EQ(journal, step.expected);
        EXPECT_EQ(element->IsShowed(), step.show);
        const engine::CanvasGroup& group = *element->_canvasGroup;
        EXPECT_EQ(group.Alpha, step.show ? 1.0f : 0.0f);
        EXPECT_EQ(group.Interactable, step.show);
        EXPECT_EQ(group.BlocksRaycasts, step.show);
    }
}

}  // namespace
}  // namespace Tessivar::testing
