/*
 * Turns touches, the mouse, keys and pads into calls on UI components. Update handles touches
 * first, then the mouse, then navigation. Press creates a record in _pointers that fixes which
 * objects take the press, click and drag; Move and Release work from that record and deliver
 * events through Execute. Navigation keeps one selected object, moves it among the controls a
 * pointer could reach, and clicks it or the back target of its panel. Handlers may change
 * _pointers during a call, so records are copied before it and looked up again afterwards.
 */
#include "engine/ui/EventSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "engine/ui/BackAction.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/PointerHandlers.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"

namespace engine {
namespace {

// A disabled handler does not count, so HandlerOf passes over its object and goes on to the
// parent.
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
        // Tested after the handlers, so the canvas object itself can still take the event, but
        // nothing above it can.
        if (candidate->GetComponent<Canvas>()) break;
    }
    return nullptr;
}

// Sends the event to every enabled handler on the object; an error in one is logged against that
// component and the others still run.
template <class Handler, class Call>
void Execute(GameObject* object, PointerEventData& data, Call&& call) {
    if (!object) return;
    // Names the receiving object only while its handlers run; it is cleared at the end so that the
    // data copied back into a pointer record does not keep it.
    data.PointerPress = object;
    // A list of its own, so handlers that add components do not disturb the loop.
    const std::vector<Component*> components = object->GetComponents<Component>();
    for (Component* component : components) {
        auto* handler = dynamic_cast<Handler*>(component);
        if (!handler || !component->IsActiveAndEnabled()) continue;
        Engine::Current().Invoke(*component, Callback::Update, [&] { call(*handler, data); });
    }
    data.PointerPress = nullptr;
}

// A stick or an axis counts as pushed beyond this; held, it moves again after the delay and
// then at the interval (real seconds: menus also run while the game's time stands still).
constexpr float MOVE_THRESHOLD = 0.5f;
constexpr float REPEAT_DELAY = 0.4f;
constexpr float REPEAT_INTERVAL = 0.15f;
// How often a shown selection with nothing selected looks for a control to pick.
constexpr float SEARCH_INTERVAL = 0.25f;

// The kinds of control that Submit or a slider step can act on; Reachable turns down other
// selectables.
bool Operable(const Selectable& control) {
    return dynamic_cast<const Button*>(&control) || dynamic_cast<const Toggle*>(&control) ||
           dynamic_cast<const Slider*>(&control);
}

Vector2 CentreOf(const GameObject& object) {
    const RectTransform* rect = object.GetComponent<RectTransform>();
    return rect ? rect->ScreenRect().Center() : Vector2(0.0f);
}

// The root counts as within itself, and a null object is within nothing.
bool IsWithin(const GameObject* object, const GameObject& root) {
    for (const Transform* node = object ? object->GetTransform() : nullptr; node; node = node->Parent()) {
        if (node->GetGameObject() == &root) return true;
    }
    return false;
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

// Stored unchecked; while navigation is enabled, the next ProcessNavigation drops it if it is not
// reachable.
void EventSystem::SetSelectedGameObject(GameObject* object) {
    _selected = object;
}

void EventSystem::OnEnable() {
    _current = this;
}

void EventSystem::OnDisable() {
    // Another event system may have become current since, and must stay so.
    if (_current == this) _current = nullptr;
    // Walks a copy because Release erases from _pointers. Passing canceled lets held controls get
    // their up and end-drag events without a click.
    for (const Pointer& pointer : std::vector<Pointer>(_pointers)) {
        Release(pointer.Data.PointerId, pointer.Data.Position, true);
    }
}

void EventSystem::Update() {
    if (!InputSystem::CurrentOrNull()) return;
    ProcessTouches();
    ProcessMouse();
    ProcessNavigation();
}

void EventSystem::ProcessNavigation() {
    if (!NavigationNamesSet()) return;
    const float now = Time::UnscaledTime();
    const Direction held = HeldDirection();
    bool move = false;
    // Any change of direction moves at once and restarts the long delay, so going from right
    // straight to up needs no return to the centre. Held from time 0, a direction moves at 0, 0.4,
    // 0.55 and 0.7 seconds at the earliest.
    if (held != _held) {
        _held = held;
        move = held != Direction::None;
        _nextRepeat = now + REPEAT_DELAY;
    } else if (held != Direction::None && now >= _nextRepeat) {
        move = true;
        _nextRepeat = now + REPEAT_INTERVAL;
    }
    const int pads = Input::PadCount();
    // The order decides ties: using the pointer ends navigating, a newly connected pad starts it,
    // and a key or pad action further down wins over both.
    if (PointerUsed()) _navigating = false;
    if (pads > _padCount) _navigating = true;
    _padCount = pads;
    // Placed after the direction and pad count are updated, so that switching navigation on does
    // not take a stick already held or a pad already connected for a new one.
    if (!_navigationEnabled) return;
    const bool submit = Input::GetButtonDown(SubmitButton);
    const bool back = Input::GetButtonDown(BackButton);
    const bool acted = move || submit || back;
    if (acted) _navigating = true;
    // A selection that was disabled, hidden or covered by a dialog is given up here, so the search
    // below can pick a control that is in reach.
    if (_selected.Get() && !Reachable(_selected.Get())) _selected = nullptr;
    if (!_navigating) return;
    if (!_selected.Get()) {
        // The first press only shows where the selection is; it does not act yet.
        if (acted || now >= _nextSearch) {
            _selected = FirstControl();
            _nextSearch = now + SEARCH_INTERVAL;
        }
        return;
    }
    // One action a frame: a move wins over submit, and submit over back.
    if (move) {
        Navigate(held);
    } else if (submit) {
        Submit();
    } else if (back) {
        Back();
    }
}

bool EventSystem::NavigationNamesSet() {
    // Negative means not checked yet. The result is then stored as 1 or 0, so a missing name is
    // warned about once and not every frame.
    if (_namesChecked >= 0) return _namesChecked == 1;
    const InputSystem& input = InputSystem::Current();
    std::string missing;
    for (const std::string* axis : {&HorizontalAxis, &VerticalAxis}) {
        if (!input.HasAxis(*axis)) missing += (missing.empty() ? "axis '" : ", axis '") + *axis + "'";
    }
    for (const std::string* button : {&SubmitButton, &BackButton}) {
        if (!input.HasButton(*button))
            missing += (missing.empty() ? "button '" : ", button '") + *button + "'";
    }
    _namesChecked = missing.empty() ? 1 : 0;
    if (!missing.empty()) {
        Log::Warning(GetGameObject()->GetName() + ": EventSystem: the input settings lack " + missing +
                     "; keys and pads do not move the selection");
    }
    return _namesChecked == 1;
}

EventSystem::Direction EventSystem::HeldDirection() const {
    const float x = Input::GetAxisRaw(HorizontalAxis);
    const float y = Input::GetAxisRaw(VerticalAxis);
    // A push of exactly 0.5 is still none. (0.6, 0.3) is Right; on equal amounts the vertical axis
    // wins, so (0.7, 0.7) is Up.
    if (std::max(std::abs(x), std::abs(y)) <= MOVE_THRESHOLD) return Direction::None;
    if (std::abs(x) > std::abs(y)) return x > 0.0f ? Direction::Right : Direction::Left;
    return y > 0.0f ? Direction::Up : Direction::Down;
}

bool EventSystem::PointerUsed() const {
    if (Input::MouseDelta() != Vector2(0.0f)) return true;
    for (int button = 0; button < 3; ++button) {
        if (Input::GetMouseButtonDown(button)) return true;
    }
    const auto touches = Input::Touches();
    return std::any_of(touches.begin(), touches.end(),
                       [](const Touch& touch) { return touch.Phase == TouchPhase::Began; });
}

bool EventSystem::Reachable(GameObject* object) {
    if (!object->ActiveInHierarchy()) return false;
    const Selectable* control = object->GetComponent<Selectable>();
    if (!control || !Operable(*control) || !control->IsInteractable() ||
        control->Navigation == Navigation::None || !object->GetComponent<RectTransform>()) {
        return false;
    }
    // The raycast at its centre must hit the control or something below it, such as its label. A
    // control covered by a dialog fails this, which keeps the selection inside the dialog.
    return IsWithin(TopmostAt(CentreOf(*object)), *object);
}

std::vector<GameObject*> EventSystem::ReachableControls() {
    std::vector<GameObject*> controls;
    for (Selectable* control : Engine::Current().FindObjectsOfType<Selectable>()) {
        GameObject* object = control->GetGameObject();
        // An object with several Selectables is listed once.
        if (std::find(controls.begin(), controls.end(), object) == controls.end() && Reachable(object))
            controls.push_back(object);
    }
    return controls;
}

GameObject* EventSystem::FirstControl() {
    GameObject* first = nullptr;
    Vector2 best(0.0f);
    for (GameObject* object : ReachableControls()) {
        const Vector2 centre = CentreOf(*object);
        // Top row first, then the leftmost in it.
        const bool higher = centre.y > best.y + 1.0f;
        const bool sameRow = std::abs(centre.y - best.y) <= 1.0f;
        // The first control is taken unconditionally, as best holds no real position yet. Heights
        // within 1 of each other are one row: after (300, 200), a control at (100, 200.5) wins by
        // being further left.
        if (!first || higher || (sameRow && centre.x < best.x)) {
            first = object;
            best = centre;
        }
    }
    return first;
}

void EventSystem::Navigate(Direction direction) {
    GameObject* from = _selected.Get();
    const bool horizontal = direction == Direction::Left || direction == Direction::Right;
    const int towards = direction == Direction::Right || direction == Direction::Up ? 1 : -1;
    // A slider that takes the step keeps the selection; when Step returns false, the move goes on
    // to another control.
    if (auto* slider = from->GetComponent<Slider>(); slider && slider->Step(horizontal, towards)) return;
    const Vector2 axis =
        horizontal ? Vector2(static_cast<float>(towards), 0.0f) : Vector2(0.0f, static_cast<float>(towards));
    const Vector2 origin = CentreOf(*from);
    GameObject* next = nullptr;
    float bestScore = 0.0f;
    for (GameObject* object : ReachableControls()) {
        const Vector2 offset = CentreOf(*object) - origin;
        const float along = glm::dot(offset, axis);
        const float distance = glm::length(offset);
        // Only controls ahead in the pushed direction compete; one exactly beside the origin has
        // along = 0 and is left out.
        if (object == from || along <= 0.0f || distance <= 0.0f) continue;
        // Straight ahead and near beats far or off to the side.
        const float score = along / (distance * distance * distance);
        // Moving right, an offset of (100, 0) scores 0.0001, (100, 100) about 0.000035 and (200,
        // 0) 0.000025, so a near control at an angle beats one twice as far straight ahead.
        if (score > bestScore) {
            bestScore = score;
            next = object;
        }
    }
    // With nothing ahead the selection stays where it is; it does not wrap around.
    if (next) _selected = next;
}

// Buttons are clicked and toggles flipped; a selected slider does nothing here, since it is worked
// by Navigate.
void EventSystem::Submit() {
    GameObject* selected = _selected.Get();
    if (auto* button = selected->GetComponent<Button>()) {
        Engine::Current().Invoke(*button, Callback::Update, [button] { button->Click(); });
    } else if (auto* toggle = selected->GetComponent<Toggle>()) {
        Engine::Current().Invoke(*toggle, Callback::Update, [toggle] { toggle->SetIsOn(!toggle->IsOn()); });
    }
}

void EventSystem::Back() {
    for (const Transform* node = _selected.Get()->GetTransform(); node; node = node->Parent()) {
        const BackAction* action = node->GetGameObject()->GetComponent<BackAction>();
        if (!action || !action->IsActiveAndEnabled()) continue;
        if (Button* target = action->Target.Get()) {
            Engine::Current().Invoke(*target, Callback::Update, [target] { target->Click(); });
        }
        // The nearest enabled action ends the search even without a target, so an outer panel's
        // back is not clicked in its place.
        return;
    }
}

void EventSystem::ProcessTouches() {
    // The touch list does not report the mouse, so its record is marked as seen in advance;
    // otherwise the sweep at the end would cancel every held mouse press.
    for (Pointer& pointer : _pointers) pointer.Seen = pointer.Data.PointerId == PointerEventData::MOUSE;
    for (const Touch& touch : Input::Touches()) {
        if (touch.Phase == TouchPhase::Began) Press(touch.FingerId, touch.Position);
        Pointer* pointer = Find(touch.FingerId);
        // A finger whose start was not seen has no record and is ignored.
        if (!pointer) continue;
        pointer->Seen = true;
        // An ending touch is moved too, so a drag receives its last stretch before Release sends
        // the end.
        if (touch.Phase != TouchPhase::Began) Move(*pointer, touch.Position);
        if (touch.Phase == TouchPhase::Ended || touch.Phase == TouchPhase::Canceled) {
            Release(touch.FingerId, touch.Position, touch.Phase == TouchPhase::Canceled);
        }
    }
    // Fingers that vanished without an end (the source was replaced) must not stay held.
    for (size_t i = _pointers.size(); i-- > 0;) {
        // Runs backwards because Release erases the record, and checks the index again because
        // handlers may have released other pointers as well.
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
    // When the button went up and down again within one frame it is still held, and the press
    // record stays.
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
    // Each kind of event finds its own taker: for a label on a button inside a draggable area, Hit
    // is the label, Down and Click are the button and Drag is the area.
    pointer.Down = HandlerOf<IPointerDownHandler>(hit);
    pointer.Click = HandlerOf<IPointerClickHandler>(hit);
    pointer.Drag = HandlerOf<IDragHandler>(hit);
    _pointers.push_back(pointer);
    Pointer& added = _pointers.back();
    // Handlers work on a copy that is written back afterwards, so what they change in it, such as
    // UseDragThreshold, holds for later moves.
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
        // The distance is measured from where the press began, so slow movement adds up: with a
        // threshold of 10, being (6, 8) away is just enough. Without the threshold, the first
        // movement starts the drag.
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
                    // Clearing Down keeps Release from sending a second up event for the same
                    // press.
                    stored->Down = nullptr;
                    stored->EligibleForClick = false;
                }
            }
        }
    }
    // Fetched again from the reference, as the handlers called above may have destroyed the
    // object.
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
    // Erased before any handler runs, so a handler that leads to another release of this pointer
    // finds no record and events are not sent twice.
    _pointers.erase(found);
    PointerEventData data = pointer.Data;
    data.Delta = position - data.Position;
    data.Position = position;
    // An up event is sent only if something took the press and a drag has not ended it already.
    if (pointer.Down.Get()) {
        Execute<IPointerUpHandler>(HandlerOf<IPointerUpHandler>(pointer.Hit.Get()), data,
                                   [](IPointerUpHandler& h, PointerEventData& d) { h.OnPointerUp(d); });
    }
    GameObject* click = pointer.Click.Get();
    // A click needs the release to lie over the same click handler as the press. Sliding off a
    // button and back still clicks it; letting go elsewhere does not. The up event comes first,
    // and the end of a drag last.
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

// The result points into _pointers, so it must be looked up again after any call that can press or
// release.
EventSystem::Pointer* EventSystem::Find(int pointerId) {
    for (Pointer& pointer : _pointers) {
        if (pointer.Data.PointerId == pointerId) return &pointer;
    }
    return nullptr;
}

GameObject* EventSystem::TopmostAt(const Vector2& position) {
    // _hits is a buffer reused by every call; taking its front relies on the raycaster listing the
    // topmost hit first.
    GraphicRaycaster::RaycastAll(position, _hits);
    return _hits.empty() ? nullptr : _hits.front().Target;
}

}  // namespace engine
