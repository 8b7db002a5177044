#pragma once

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Registry.h"
#include "engine/core/Screen.h"
#include "engine/input/ScriptedInput.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiRegistration.h"
#include "tests/support/TestWorld.h"

namespace engine {

// A headless world with scripted input, an event system and one 800x600 pixel canvas.
class UiTestWorld {
public:
    explicit UiTestWorld(int width = 800, int height = 600) {
        RegisterUiComponents(Registry::Instance());
        Screen::SetSize(width, height);
        world.CreateObject("EventSystem")->AddComponent<EventSystem>();
        canvasObject = world.CreateObject("Canvas");
        canvas = canvasObject->AddComponent<Canvas>();
    }
    ~UiTestWorld() { Screen::SetSize(1280, 720); }

    // An element with a rectangle of `size` whose pivot (default the centre) sits at `position`
    // from the parent's lower-left corner.
    GameObject* Element(const std::string& name, const Vector2& position, const Vector2& size,
                        GameObject* parent = nullptr, const Vector2& pivot = Vector2(0.5f)) {
        GameObject* object = world.CreateObject(name, (parent ? parent : canvasObject)->GetTransform());
        auto* rect = object->AddComponent<RectTransform>();
        rect->AnchorMin = rect->AnchorMax = Vector2(0.0f);
        rect->Pivot = pivot;
        rect->AnchoredPosition = position;
        rect->SizeDelta = size;
        return object;
    }

    TestWorld world;
    ScriptedInput& input = ScriptedInput::Install(world.GetEngine());
    GameObject* canvasObject = nullptr;
    Canvas* canvas = nullptr;
};

}  // namespace engine
