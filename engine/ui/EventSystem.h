#pragma once

#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/RaycastResult.h"

namespace engine {

// Routes the fingers and the left mouse button to the UI each frame, before other components'
// Update: a press goes to the topmost element under the pointer (or its nearest ancestor that
// handles it); that pointer's release, drags and click then go to the objects that took the
// press. The most recently enabled event system is the current one.
//
// Keys and game controllers work the UI through a selection: the named axes move it to the
// nearest control in that direction (held, they repeat), submit clicks it, back clicks the
// nearest BackAction's button. Only controls that can be reached count: interactable, with
// automatic navigation, and not covered by another element at their centre. The selection is
// shown from the first use of those inputs (or a pad being plugged in) until a pointer is used;
// while it is shown and nothing is selected, the highest reachable control is picked. While the
// keys and pads steer something else (the game being played), navigation can be switched off.
class EventSystem : public Behaviour {
public:
    // Pixels a pointer moves before a drag begins (unless the press handler waives it).
    float DragThreshold = 5.0f;
    // Names of the project's input axes and buttons for moving, pressing and going back; an
    // event system whose names the settings lack leaves the selection alone (said once).
    std::string HorizontalAxis = "Horizontal";
    std::string VerticalAxis = "Vertical";
    std::string SubmitButton = "Submit";
    std::string BackButton = "Back";

    static EventSystem* Current() { return _current; }

    GameObject* SelectedGameObject() const { return _selected.Get(); }
    // Any object, or none; a selection that cannot be reached is dropped at the next update.
    void SetSelectedGameObject(GameObject* object);
    // True while keys or a pad work the UI and something is selected: the renderer marks it.
    bool ShowsSelection() const { return _navigationEnabled && _navigating && _selected.Get(); }
    // Off, the named axes and buttons leave the selection alone: nothing is picked, moved or
    // pressed and none is shown. Pads plugged in and pointers used meanwhile still count, and a
    // direction held across the switch does not count as a new press once it is back on.
    void SetNavigationEnabled(bool enabled) { _navigationEnabled = enabled; }
    bool NavigationEnabled() const { return _navigationEnabled; }

    // Every raycast target under the screen position, topmost first.
    void RaycastAll(const Vector2& screenPosition, std::vector<RaycastResult>& results) const;
    std::vector<RaycastResult> RaycastAll(const Vector2& screenPosition) const;
    // True while the pointer is down and its press went to a UI element.
    bool IsPointerPressingElement(int pointerId) const;

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    struct Pointer {
        PointerEventData Data;
        Ref<GameObject> Hit;
        Ref<GameObject> Down;
        Ref<GameObject> Click;
        Ref<GameObject> Drag;
        bool EligibleForClick = true;
        bool Seen = true;
    };

    enum class Direction { None, Left, Right, Down, Up };

    void ProcessTouches();
    void ProcessMouse();
    void ProcessNavigation();
    bool NavigationNamesSet();
    Direction HeldDirection() const;
    bool PointerUsed() const;
    bool Reachable(GameObject* object);
    std::vector<GameObject*> ReachableControls();
    GameObject* FirstControl();
    void Navigate(Direction direction);
    void Submit();
    void Back();
    void Press(int pointerId, const Vector2& position);
    void Move(const Pointer& pointer, const Vector2& position);
    void Release(int pointerId, const Vector2& position, bool canceled);
    Pointer* Find(int pointerId);
    GameObject* TopmostAt(const Vector2& position);

    static EventSystem* _current;

    std::vector<Pointer> _pointers;
    std::vector<RaycastResult> _hits;

    Ref<GameObject> _selected;
    bool _navigating = false;
    bool _navigationEnabled = true;
    int _padCount = 0;
    Direction _held = Direction::None;
    float _nextRepeat = 0.0f;
    float _nextSearch = 0.0f;
    // Unknown until the first update that has an input system; then whether navigation works.
    int _namesChecked = -1;
};

}  // namespace engine
