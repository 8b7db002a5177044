#pragma once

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
class EventSystem : public Behaviour {
public:
    // Pixels a pointer moves before a drag begins (unless the press handler waives it).
    float DragThreshold = 5.0f;

    static EventSystem* Current() { return _current; }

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

    void ProcessTouches();
    void ProcessMouse();
    void Press(int pointerId, const Vector2& position);
    void Move(const Pointer& pointer, const Vector2& position);
    void Release(int pointerId, const Vector2& position, bool canceled);
    Pointer* Find(int pointerId);
    GameObject* TopmostAt(const Vector2& position);

    static EventSystem* _current;

    std::vector<Pointer> _pointers;
    std::vector<RaycastResult> _hits;
};

}  // namespace engine
