#include "engine/ui/EventSystem.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/PointerHandlers.h"

namespace engine {
namespace {

template <class Handler>
bool Handles(const GameObject& object) {
    for (const auto& component : object.Components()) {
        if (dynamic_cast<const Handler*>(component.get()) && component->IsActiveAndEnabled()) return true;
    }
    return false;
}

// The object itself or its nearest ancestor with an enabled handler, up to the canvas.
template <class Handler>
GameObject* HandlerOf(GameObject* object) {
    for (const Transform* node = object ? object->GetTransform() : nullptr; node; node = node->Parent()) {
        GameObject* candidate = node->GetGameObject();
        if (Handles<Handler>(*candidate)) return candidate;
        if (candidate->GetComponent<Canvas>()) break;
    }
    return nullptr;
}

// Sends the event to every enabled handler on the object; an error in one is logged against that
// component and the others still run.
template <class Handler, class Call>
void Execute(GameObject* object, PointerEventData& data, Call&& call) {
    if (!object) return;
    data.PointerPress = object;
    const std::vector<Component*> components = object->GetComponents<Component>();
    for (Component* component : components) {
        auto* handler = dynamic_cast<Handler*>(component);
        if (!handler || !component->IsActiveAndEnabled()) continue;
        Engine::Current().Invoke(*component, Callback::Update, [&] { call(*handler, data); });
    }
    data.PointerPress = nullptr;
}

}  // namespace

EventSystem* EventSystem::_current = nullptr;

void EventSystem::RaycastAll(const Vector2& screenPosition, std::vector<RaycastResult>& results) const {
    GraphicRaycaster::RaycastAll(screenPosition, results);
}

std::vector<RaycastResult> EventSystem::RaycastAll(const Vector2& screenPosition) const {
    std::vector<RaycastResult> results;
    RaycastAll(screenPosition, results);
    return results;
}

bool EventSystem::IsPointerPressingElement(int pointerId) const {
    return std::any_of(_pointers.begin(), _pointers.end(),
                       [&](const Pointer& p) { return p.Data.PointerId == pointerId && p.Hit.Get(); });
}

void EventSystem::OnEnable() {
    _current = this;
}

void EventSystem::OnDisable() {
    if (_current == this) _current = nullptr;
    for (const Pointer& pointer : std::vector<Pointer>(_pointers)) {
        Release(pointer.Data.PointerId, pointer.Data.Position, true);
    }
}

void EventSystem::Update() {
    if (!InputSystem::CurrentOrNull()) return;
    ProcessTouches();
    ProcessMouse();
}

void EventSystem::ProcessTouches() {
    for (Pointer& pointer : _pointers) pointer.Seen = pointer.Data.PointerId == PointerEventData::MOUSE;
    for (const Touch& touch : Input::Touches()) {
        if (touch.Phase == TouchPhase::Began) Press(touch.FingerId, touch.Position);
        Pointer* pointer = Find(touch.FingerId);
        if (!pointer) continue;
        pointer->Seen = true;
        if (touch.Phase != TouchPhase::Began) Move(*pointer, touch.Position);
        if (touch.Phase == TouchPhase::Ended || touch.Phase == TouchPhase::Canceled) {
            Release(touch.FingerId, touch.Position, touch.Phase == TouchPhase::Canceled);
        }
    }
    // Fingers that vanished without an end (the source was replaced) must not stay held.
    for (size_t i = _pointers.size(); i-- > 0;) {
        if (i < _pointers.size() && !_pointers[i].Seen) {
            Release(_pointers[i].Data.PointerId, _pointers[i].Data.Position, true);
        }
    }
}

void EventSystem::ProcessMouse() {
    const Vector2 position = Input::MousePosition();
    if (Input::GetMouseButtonDown(0) && !Find(PointerEventData::MOUSE))
        Press(PointerEventData::MOUSE, position);
    if (Pointer* mouse = Find(PointerEventData::MOUSE)) Move(*mouse, position);
    if (Input::GetMouseButtonUp(0) && !Input::GetMouseButton(0))
        Release(PointerEventData::MOUSE, position, false);
}

void EventSystem::Press(int pointerId, const Vector2& position) {
    if (Find(pointerId)) return;
    Pointer pointer;
    pointer.Data.PointerId = pointerId;
    pointer.Data.Position = position;
    pointer.Data.PressPosition = position;
    GameObject* hit = TopmostAt(position);
    pointer.Hit = hit;
    pointer.Down = HandlerOf<IPointerDownHandler>(hit);
    pointer.Click = HandlerOf<IPointerClickHandler>(hit);
    pointer.Drag = HandlerOf<IDragHandler>(hit);
    _pointers.push_back(pointer);
    Pointer& added = _pointers.back();
    PointerEventData data = added.Data;
    Execute<IPointerDownHandler>(added.Down.Get(), data,
                                 [](IPointerDownHandler& h, PointerEventData& d) { h.OnPointerDown(d); });
    // Handlers may have pressed or released other pointers meanwhile.
    if (Pointer* stored = Find(pointerId)) stored->Data = data;
}

void EventSystem::Move(const Pointer& pointer, const Vector2& position) {
    // Handlers may release pointers and so move the stored records: work on a copy.
    const Pointer before = pointer;
    const int id = before.Data.PointerId;
    PointerEventData data = before.Data;
    data.Delta = position - data.Position;
    data.Position = position;
    GameObject* drag = before.Drag.Get();
    if (drag && !data.Dragging) {
        const float moved = glm::length(position - data.PressPosition);
        if (data.Delta != Vector2(0.0f) && (!data.UseDragThreshold || moved >= DragThreshold)) {
            data.Dragging = true;
            Execute<IBeginDragHandler>(drag, data,
                                       [](IBeginDragHandler& h, PointerEventData& d) { h.OnBeginDrag(d); });
            // Dragging something other than what took the press ends that press without a click.
            GameObject* down = before.Down.Get();
            if (down && down != drag) {
                Execute<IPointerUpHandler>(
                    HandlerOf<IPointerUpHandler>(before.Hit.Get()), data,
                    [](IPointerUpHandler& h, PointerEventData& d) { h.OnPointerUp(d); });
                if (Pointer* stored = Find(id)) {
                    stored->Down = nullptr;
                    stored->EligibleForClick = false;
                }
            }
        }
    }
    drag = before.Drag.Get();
    if (drag && data.Dragging && data.Delta != Vector2(0.0f)) {
        Execute<IDragHandler>(drag, data, [](IDragHandler& h, PointerEventData& d) { h.OnDrag(d); });
    }
    if (Pointer* stored = Find(id)) stored->Data = data;
}

void EventSystem::Release(int pointerId, const Vector2& position, bool canceled) {
    const auto found = std::find_if(_pointers.begin(), _pointers.end(),
                                    [&](const Pointer& p) { return p.Data.PointerId == pointerId; });
    if (found == _pointers.end()) return;
    const Pointer pointer = *found;
    _pointers.erase(found);
    PointerEventData data = pointer.Data;
    data.Delta = position - data.Position;
    data.Position = position;
    if (pointer.Down.Get()) {
        Execute<IPointerUpHandler>(HandlerOf<IPointerUpHandler>(pointer.Hit.Get()), data,
                                   [](IPointerUpHandler& h, PointerEventData& d) { h.OnPointerUp(d); });
    }
    GameObject* click = pointer.Click.Get();
    if (!canceled && click && pointer.EligibleForClick &&
        HandlerOf<IPointerClickHandler>(TopmostAt(position)) == click) {
        Execute<IPointerClickHandler>(
            click, data, [](IPointerClickHandler& h, PointerEventData& d) { h.OnPointerClick(d); });
    }
    if (data.Dragging) {
        Execute<IEndDragHandler>(pointer.Drag.Get(), data,
                                 [](IEndDragHandler& h, PointerEventData& d) { h.OnEndDrag(d); });
    }
}

EventSystem::Pointer* EventSystem::Find(int pointerId) {
    for (Pointer& pointer : _pointers) {
        if (pointer.Data.PointerId == pointerId) return &pointer;
    }
    return nullptr;
}

GameObject* EventSystem::TopmostAt(const Vector2& position) {
    GraphicRaycaster::RaycastAll(position, _hits);
    return _hits.empty() ? nullptr : _hits.front().Target;
}

}  // namespace engine
