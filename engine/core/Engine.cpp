/*
 * Runs the object lifecycle and the frame loop. Tick advances time, starts waiting components,
 * takes fixed steps, then runs updates, deferred work, routines, late updates and rendering, and
 * ends with removals. RefreshObject and RefreshComponent turn changes of activity into Awake,
 * OnEnable and OnDisable, and queue components for RunStarts, which enters them in the update
 * lists. Callbacks may create, move or destroy objects while lists are being walked, so _depth
 * counts the nesting and dead objects are held until FreeGraveyard runs at depth zero. Copies are
 * built whole, with their fields filled in last, before their callbacks run.
 */
#include "engine/core/Engine.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "engine/core/ComponentType.h"
#include "engine/core/Log.h"
#include "engine/core/ScopedFlag.h"

namespace engine {

Engine* Engine::_current = nullptr;

namespace {
constexpr CallbackSet PER_FRAME = Callback::Start | Callback::FixedUpdate;
// A component that overrides none of these has nothing to wait for, so RefreshComponent marks it
// started at once and it never enters the start queue.
constexpr CallbackSet NEEDS_START =
    PER_FRAME | static_cast<CallbackSet>(Callback::Update) | static_cast<CallbackSet>(Callback::LateUpdate);

// An exception_ptr can be inspected only by throwing it again. Anything not derived from
// std::exception has no text to offer and gets a fixed one.
std::string Describe(std::exception_ptr error) {
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        return e.what();
    } catch (...) {
        return "unknown exception";
    }
}
}  // namespace

Engine::Engine() : _routines(*this) {
    // Callbacks reach the engine through Current(), and Time is shared static state, so two
    // engines would overwrite each other.
    if (_current) throw std::logic_error("only one engine can run at a time");
    _current = this;
    Time::Reset();
    _activeScene = &CreateScene("Untitled");
}

Engine::~Engine() {
    // Set first: it keeps UnloadScene from flushing between scenes and ShelfFor from keeping trees
    // for a reuse that will not come.
    _tearingDown = true;
    {
        // The scenes go first; what is left in _objects then belongs to no scene, such as
        // templates. The block ends before FreeGraveyard, which does nothing while _depth is above
        // zero.
        const ScopedCount depth(_depth);
        while (!_scenes.empty()) UnloadScene(*_scenes.back());
        while (!_objects.empty()) DestroyObjectNow(*_objects.back());
    }
    _pendingDestroys.clear();
    _delayedDestroys.clear();
    FreeGraveyard();
    _pool.Clear();
    // Modules outlive the objects, and _current is cleared after both, so OnDisable and OnDestroy
    // can still reach them during teardown.
    _modules.clear();
    _current = nullptr;
}

Engine& Engine::Current() {
    if (!_current) throw std::logic_error("no engine is running");
    return *_current;
}

Scene& Engine::CreateScene(std::string name, int buildIndex) {
    // Scenes are held by pointer, so a returned reference stays valid when the vector grows.
    _scenes.push_back(std::make_unique<Scene>(std::move(name), buildIndex));
    return *_scenes.back();
}

// Made on first use. UnloadScene forgets it when it goes, so a later call makes a new one.
Scene& Engine::SurvivorScene() {
    if (!_survivorScene) _survivorScene = &CreateScene("DontDestroyOnLoad");
    return *_survivorScene;
}

// Takes roots from the back until none remain, which also catches roots that callbacks add
// meanwhile. The scene must be one held in _scenes.
void Engine::UnloadScene(Scene& scene) {
    {
        const ScopedCount depth(_depth);
        while (!scene._roots.empty()) DestroyObjectNow(*scene._roots.back());
    }
    if (_survivorScene == &scene) _survivorScene = nullptr;
    const auto it =
        std::find_if(_scenes.begin(), _scenes.end(), [&](const auto& s) { return s.get() == &scene; });
    // Keeps the scene alive until the function returns, so the flush below runs while the Scene
    // still exists but can no longer be found in _scenes.
    std::unique_ptr<Scene> removed = std::move(*it);
    _scenes.erase(it);
    // The oldest remaining scene takes over; with none left the active scene is null, and
    // CreateObject then makes objects without a scene.
    if (_activeScene == &scene) _activeScene = _scenes.empty() ? nullptr : _scenes.front().get();
    if (!_tearingDown && _depth == 0) FlushDestroys();
}

GameObject& Engine::Register(std::unique_ptr<GameObject> object) {
    // Invariant: _objects[object->_slot] is the object itself. DestroyObjectNow relies on it to
    // remove without a search, and repairs it for the object it moves.
    object->_slot = _objects.size();
    ++_objectsMade;
    _objects.push_back(std::move(object));
    return *_objects.back();
}

GameObject* Engine::CreateObject(std::string name, Transform* parent, Scene* scene) {
    // The parent's scene wins over the argument. Below a template that scene is null and stays
    // null, because the active scene is used only when there is no parent.
    if (parent) scene = parent->GetGameObject()->GetScene();
    if (!scene && !parent) scene = _activeScene;
    GameObject& object = Register(std::unique_ptr<GameObject>(new GameObject(std::move(name), scene)));
    if (parent) {
        object._transform->_parent = parent;
        parent->_children.push_back(object._transform);
    } else if (scene) {
        scene->AddRoot(&object);
    }
    RefreshObject(object);
    return &object;
}

GameObject* Engine::CreateTemplate(std::string name) {
    // Without a scene RefreshObject never makes it active, so its components receive no Awake.
    return &Register(std::unique_ptr<GameObject>(new GameObject(std::move(name), nullptr)));
}

void Engine::DontDestroyOnLoad(GameObject* target) {
    if (!target || !target->IsAlive()) return;
    Transform* transform = target->GetTransform();
    // Scenes list roots only, so the target must become a root before it can be taken from one
    // list and put in the other.
    if (transform->Parent()) transform->SetParent(nullptr, true);
    Scene* from = target->GetScene();
    Scene& survivors = SurvivorScene();
    // Read after the detaching. Nothing to do for an object already among the survivors, and a
    // template has no list to leave.
    if (from == &survivors || !from) return;
    from->RemoveRoot(target);
    survivors.AddRoot(target);
    SetSceneRecursive(*target, &survivors);
}

void Engine::SetSceneRecursive(GameObject& object, Scene* scene) {
    object._scene = scene;
    for (Transform* child : object._transform->_children) SetSceneRecursive(*child->GetGameObject(), scene);
}

void Engine::Reparented(GameObject& object, Scene* newScene) {
    if (object._scene != newScene) SetSceneRecursive(object, newScene);
    // Needed even within one scene: the new parent may be active where the old one was not, or the
    // reverse.
    RefreshObject(object);
}

// ---------------------------------------------------------------- activation

void Engine::ObjectActivationChanged(GameObject& object) {
    RefreshObject(object);
}

void Engine::ComponentAdded(Component& component) {
    RefreshComponent(component);
}

void Engine::ComponentEnabledChanged(Component& component) {
    RefreshComponent(component);
}

void Engine::LayerChanged(GameObject& object) {
    for (const auto& module : _modules) module->LayerChanged(object);
}

// Recomputes whether an object is active in the hierarchy and, on a change, passes it to its
// components and then its children, parent before child.
void Engine::RefreshObject(GameObject& object) {
    const Transform* parent = object._transform->_parent;
    // An object without a scene is inactive whatever its own flag says. One being destroyed counts
    // as inactive too, which is how DestroyObjectNow gets OnDisable sent through this same path.
    const bool active = object._activeSelf && !object._destroying && object._scene &&
                        (!parent || parent->GetGameObject()->_activeInHierarchy);
    // Children depend on their parent through this flag alone, so an unchanged object ends the
    // walk for its whole branch.
    if (active == object._activeInHierarchy) return;
    {
        const ScopedCount depth(_depth);
        // Must be set before the loops: RefreshComponent and the children's own refresh read it.
        object._activeInHierarchy = active;
        // By index, and the size is read each time, because an Awake or OnEnable may add
        // components and move the vector's storage.
        for (size_t i = 0; i < object._components.size(); ++i) {
            Component& component = *object._components[i];
            RefreshComponent(component);
            // Deactivating the object ends its routines, after OnDisable. Disabling just the
            // component goes through RefreshComponent, which leaves them running.
            if (!active) _routines.StopAll(&component);
        }
        // The children as they were: callbacks may move them meanwhile.
        const auto& children = object._transform->_children;
        // _refreshing is one stack shared by the recursion. With two children at places 0 and 1,
        // refreshing the first pushes from place 2 and shrinks back to 2 before place 1 is read.
        // Indexes survive the growth where iterators would not.
        const size_t first = _refreshing.size();
        _refreshing.insert(_refreshing.end(), children.begin(), children.end());
        const size_t last = _refreshing.size();
        for (size_t i = first; i < last; ++i) {
            Transform* child = _refreshing[i];
            // A child moved elsewhere by a callback has been refreshed under its new parent by
            // Reparented.
            if (child->_parent == object._transform) RefreshObject(*child->GetGameObject());
        }
        _refreshing.resize(first);
    }
    FlushIfOutermost();
}

// Brings one component in line with its flags and its object: Awake once in its life, then the
// enabled state, the lists and OnEnable or OnDisable. Calling it with nothing changed has no
// effect.
void Engine::RefreshComponent(Component& component) {
    const bool objectActive = component._gameObject->_activeInHierarchy;
    const ComponentType& type = *component._type;
    if (objectActive && !component._awoken && !component._destroyed) {
        // Marked before the call, so a refresh caused from inside Awake does not run Awake again.
        component._awoken = true;
        if (type.Overrides(Callback::Awake)) Invoke(component, Callback::Awake, [&] { component.Awake(); });
    }
    // Worked out after Awake and from the live flag, since Awake may have disabled the component,
    // deactivated its object or destroyed it.
    const bool enabled = objectActive && component._enabled && !component._destroyed &&
                         component._gameObject->_activeInHierarchy;
    if (enabled == component._enabledState) return;
    // Stored before the callbacks: a nested refresh then compares against the new state, and a
    // component that disables itself in OnEnable gets its OnDisable.
    component._enabledState = enabled;
    if (enabled) {
        // A component enabled again after its Start goes straight back to the update lists; Start
        // is not repeated.
        if (component._started) {
            JoinLists(component);
        } else if ((type.Callbacks() & NEEDS_START) == 0) {
            component._started = true;
        } else if (!component._startQueued) {
            // One disabled while waiting keeps its entry and flag, so enabling it again before
            // RunStarts adds no second entry.
            component._startQueued = true;
            _startQueue.push_back(&component);
        }
        if (type.Overrides(Callback::OnEnable))
            Invoke(component, Callback::OnEnable, [&] { component.OnEnable(); });
    } else {
        // Leaves the lists before OnDisable runs. A component that has not started yet is in none
        // of them, so Remove must accept that.
        LeaveLists(component);
        if (type.Overrides(Callback::OnDisable)) {
            Invoke(component, Callback::OnDisable, [&] { component.OnDisable(); });
        }
    }
}

void Engine::JoinLists(Component& component) {
    const ComponentType& type = *component._type;
    if (type.Overrides(Callback::FixedUpdate)) _fixedUpdates.Add(&component);
    if (type.Overrides(Callback::Update)) _updates.Add(&component);
    if (type.Overrides(Callback::LateUpdate)) _lateUpdates.Add(&component);
}

void Engine::LeaveLists(Component& component) {
    _fixedUpdates.Remove(&component);
    _updates.Remove(&component);
    _lateUpdates.Remove(&component);
}

// Runs the waiting Starts in execution order and then enters the components in the update lists.
// Starts queued by those callbacks form a new round, sorted among themselves, until no more are
// waiting.
void Engine::RunStarts() {
    while (!_startQueue.empty()) {
        _starting.swap(_startQueue);
        // Retire puts null in place of removed components; these must go before the sort, whose
        // comparison dereferences both sides.
        std::erase(_starting, nullptr);
        const auto earlier = [](const Component* a, const Component* b) {
            return a->_type->ExecutionOrder() < b->_type->ExecutionOrder();
        };
        // Mostly already in order; the stable sort takes a scratch buffer from the heap.
        if (!std::is_sorted(_starting.begin(), _starting.end(), earlier))
            std::stable_sort(_starting.begin(), _starting.end(), earlier);
        for (size_t i = 0; i < _starting.size(); ++i) {
            Component* component = _starting[i];
            // Tested again because an earlier Start in this round may have removed this component.
            if (!component) continue;
            component->_startQueued = false;
            // Disabled while waiting: with _startQueued now clear, the next enabling queues it
            // again.
            if (!component->_enabledState) continue;
            component->_started = true;
            if (component->_type->Overrides(Callback::Start)) {
                Invoke(*component, Callback::Start, [component] { component->Start(); });
            }
            // Start may have disabled its own component, which must then stay out of the lists.
            if (component->_enabledState) JoinLists(*component);
        }
        _starting.clear();
    }
}

// ---------------------------------------------------------------- frame loop

void Engine::Tick(float frameTime) {
    if (_current != this) throw std::logic_error("ticked an engine that is not current");
    // Handles removals requested since the last frame, before any callback of this one can see
    // those objects.
    FlushDestroys();
    FreeGraveyard();

    // Negative times become zero and long ones are cut to the maximum, so even the unscaled clock
    // falls behind real time after a long stall.
    const float unscaled = std::min(std::max(frameTime, 0.0f), Time::_maximumDeltaTime);
    ++Time::_frameCount;
    Time::_unscaledDeltaTime = unscaled;
    Time::_deltaTime = unscaled * Time::_timeScale;
    Time::_time += Time::_deltaTime;
    Time::_unscaledTime += unscaled;

    for (const auto& module : _modules) module->BeginFrame();
    for (const auto& module : _modules) module->PollInput();
    // Starts are run again before each later phase, so a component made in one phase has started
    // before the next one calls it.
    RunStarts();

    _fixedAccumulator += Time::_deltaTime;
    const double step = Time::_fixedDeltaTime;
    // With a step of 0.02 and 0.05 gathered, two steps run and 0.01 is carried to the next frame.
    // The small tolerance lets a step run when rounding leaves the sum a hair short; the remainder
    // may then be just below zero.
    for (int steps = 0; _fixedAccumulator >= step - 1e-9; ++steps) {
        if (steps == Time::MAX_FIXED_STEPS_PER_FRAME) {
            // Reached when the limit is used up and a step is still due. The backlog is dropped,
            // as carrying it over would make each following frame slower still.
            _fixedAccumulator = 0.0;
            break;
        }
        _fixedAccumulator -= step;
        FixedStep(Time::_fixedDeltaTime);
    }

    RunStarts();
    _updates.ForEach([this](Component& c) { Invoke(c, Callback::Update, [&c] { c.Update(); }); });
    RunDeferred();
    _routines.ResumeFrameWaits();
    for (const auto& module : _modules) module->Advance(Time::_deltaTime);
    RunStarts();
    _lateUpdates.ForEach([this](Component& c) { Invoke(c, Callback::LateUpdate, [&c] { c.LateUpdate(); }); });
    for (const auto& module : _modules) module->Render();
    _routines.ResumeEndOfFrameWaits();

    RunDelayedDestroys();
    FlushDestroys();
    FreeGraveyard();
}

// Order matters: FixedUpdate first, then the modules' step, then the routines waiting for it,
// which thus see the results of the step.
void Engine::FixedStep(float step) {
    Time::_fixedTime += step;
    const ScopedFlag inFixedStep(Time::_inFixedStep);
    RunStarts();
    _fixedUpdates.ForEach(
        [this](Component& c) { Invoke(c, Callback::FixedUpdate, [&c] { c.FixedUpdate(); }); });
    for (const auto& module : _modules) module->FixedStep(step);
    ++_fixedSteps;
    _routines.ResumeFixedWaits();
}

void Engine::Post(std::function<void()> work) {
    // Lets other threads hand work to the one that ticks. The work runs in RunDeferred, after the
    // updates.
    const std::lock_guard<std::mutex> lock(_deferredMutex);
    _deferred.push_back(std::move(work));
}

void Engine::RunDeferred() {
    {
        const std::lock_guard<std::mutex> lock(_deferredMutex);
        if (_deferred.empty()) return;
        // Swapped out so the lock is not held while work runs. Work that calls Post therefore does
        // not deadlock, and what it posts waits for the next call.
        _running.swap(_deferred);
    }
    for (auto& work : _running) {
        {
            const ScopedCount depth(_depth);
            try {
                // A throwing item is reported and the rest still run. Its removals are flushed
                // before the next item starts.
                work();
            } catch (...) {
                ReportError(nullptr, "deferred work", std::current_exception());
            }
        }
        FlushIfOutermost();
    }
    _running.clear();
}

void Engine::AddModule(std::unique_ptr<EngineModule> module) {
    _modules.push_back(std::move(module));
}

// ---------------------------------------------------------------- application

void Engine::SetApplicationPaused(bool paused) {
    // Repeating the current state sends no callback.
    if (_paused == paused) return;
    _paused = paused;
    Broadcast(Callback::OnApplicationPause, [paused](Component& c) { c.OnApplicationPause(paused); });
}

template <class Call>
void Engine::Broadcast(Callback callback, Call&& call) {
    for (const auto& scene : _scenes) {
        // A copy of the roots, since a callback may add or remove some. The enabled state is
        // checked just before each call, so a component disabled by an earlier callback is passed
        // over.
        for (GameObject* root : std::vector<GameObject*>(scene->RootObjects())) {
            for (Component* c : root->GetComponentsInChildren<Component>(false)) {
                if (c->_type->Overrides(callback) && c->_enabledState)
                    Invoke(*c, callback, [c, &call] { call(*c); });
            }
        }
    }
}

void Engine::SendApplicationQuit() {
    // Sent once at most; the flag is set before the broadcast, so a quit asked for from
    // OnApplicationQuit does not start another.
    if (_quitSent) return;
    _quitSent = true;
    _quitRequested = true;
    Broadcast(Callback::OnApplicationQuit, [](Component& c) { c.OnApplicationQuit(); });
}

void Engine::SendCollision(GameObject& target, Callback callback, const Collision& collision) {
    for (size_t i = 0; i < target._components.size(); ++i) {
        // The component's own address is kept, as a callback that adds a component may move the
        // vector of owners.
        Component* c = target._components[i].get();
        if (!c->_enabledState || !c->_type->Overrides(callback)) continue;
        Invoke(*c, callback, [c, callback, &collision] {
            switch (callback) {
                case Callback::OnCollisionEnter:
                    c->OnCollisionEnter(collision);
                    break;
                case Callback::OnCollisionStay:
                    c->OnCollisionStay(collision);
                    break;
                // Anything but enter and stay is delivered as an exit, so the callback passed in
                // must be one of the three collision ones.
                default:
                    c->OnCollisionExit(collision);
                    break;
            }
        });
    }
}

void Engine::SendTrigger(GameObject& target, Callback callback, Collider* other) {
    for (size_t i = 0; i < target._components.size(); ++i) {
        Component* c = target._components[i].get();
        if (!c->_enabledState || !c->_type->Overrides(callback)) continue;
        Invoke(*c, callback, [c, callback, other] {
            switch (callback) {
                case Callback::OnTriggerEnter:
                    c->OnTriggerEnter(other);
                    break;
                case Callback::OnTriggerStay:
                    c->OnTriggerStay(other);
                    break;
                // As in SendCollision, the remaining case is the exit.
                default:
                    c->OnTriggerExit(other);
                    break;
            }
        });
    }
}

// ---------------------------------------------------------------- errors

void Engine::ReportError(const Component* component, const char* callback, std::exception_ptr error) {
    // Without a component the message names only the kind of work, as for deferred work and
    // removals.
    if (component) {
        Log::Error("Exception in " + component->_type->Name() + "." + callback + " on '" +
                   component->_gameObject->GetName() + "': " + Describe(error));
    } else {
        Log::Error(std::string("Exception in ") + callback + ": " + Describe(error));
    }
}

void Engine::ReportRoutineError(const Component* owner, std::exception_ptr error) {
    ReportError(owner, "routine", error);
}

// ---------------------------------------------------------------- removal

void Engine::Destroy(Object* target, float delay) {
    if (!target || !target->IsAlive()) return;
    // Comparisons with NaN are false, so without this test it would pass as no delay and remove
    // the target at once.
    if (std::isnan(delay)) {
        Log::Error("Destroy: the delay for '" + target->GetName() + "' is not a number; it stays");
        return;
    }
    if (!Removable(*target, "Destroy")) return;
    if (delay > 0.0f) {
        // Due is in scaled time: at a time scale of zero the wait stands still. The heap keeps the
        // earliest due at the front, and the running number records the order of requests.
        _delayedDestroys.push_back({Ref<Object>(target), Time::_time + delay, _delayedAsked++});
        std::push_heap(_delayedDestroys.begin(), _delayedDestroys.end(), DueLater);
    } else {
        _pendingDestroys.emplace_back(target);
    }
}

// Sends the callbacks and unlinks the target before returning, even from inside a callback. The
// memory stays until FreeGraveyard, so a component may remove itself this way.
void Engine::DestroyImmediate(Object* target) {
    if (!target || !target->IsAlive() || !Removable(*target, "DestroyImmediate")) return;
    {
        const ScopedCount depth(_depth);
        DestroyNow(*target);
    }
    FlushIfOutermost();
}

bool Engine::Removable(const Object& target, const char* request) {
    // Tested first because a Transform is also a Component and would pass the test below.
    if (dynamic_cast<const Transform*>(&target)) {
        Log::Error(std::string(request) + ": the Transform of '" + target.GetName() +
                   "' cannot be removed on its own; destroy its object instead");
        return false;
    }
    if (!dynamic_cast<const GameObject*>(&target) && !dynamic_cast<const Component*>(&target)) {
        Log::Error(std::string(request) + ": '" + target.GetName() +
                   "' is neither an object nor a component");
        return false;
    }
    return true;
}

void Engine::RunDelayedDestroys() {
    while (!_delayedDestroys.empty() && _delayedDestroys.front().Due <= Time::_time) {
        std::pop_heap(_delayedDestroys.begin(), _delayedDestroys.end(), DueLater);
        _due.push_back(std::move(_delayedDestroys.back()));
        _delayedDestroys.pop_back();
    }
    if (_due.empty()) return;
    // The heap yields entries by due time, but those due in the same frame are removed in the
    // order requested. If A was asked for first with 2 seconds and B next with 1, and both fall
    // due in one long frame, A goes first.
    std::sort(_due.begin(), _due.end(),
              [](const DelayedDestroy& a, const DelayedDestroy& b) { return a.Order < b.Order; });
    for (DelayedDestroy& entry : _due) _pendingDestroys.push_back(std::move(entry.Target));
    _due.clear();
}

void Engine::FlushDestroys() {
    // A flush from inside a flush returns at once; the outer loop reaches the new entries itself.
    if (_flushing || _pendingDestroys.empty()) return;
    const ScopedFlag flushing(_flushing);
    const ScopedCount depth(_depth);
    // Removals asked for while this runs join the list and are taken in the same pass.
    for (size_t i = 0; i < _pendingDestroys.size(); ++i) {
        Object* target = _pendingDestroys[i].Get();
        // The reference is empty if the target has already gone, for example with its parent or
        // through a second request.
        if (!target) continue;
        try {
            DestroyNow(*target);
        } catch (...) {
            ReportError(nullptr, "removal", std::current_exception());
        }
    }
    _pendingDestroys.clear();
}

void Engine::DestroyNow(Object& target) {
    if (auto* object = dynamic_cast<GameObject*>(&target)) {
        DestroyObjectNow(*object);
    } else if (auto* component = dynamic_cast<Component*>(&target)) {
        DestroyComponentNow(*component);
    }
}

// Takes a component out of service: with _destroyed set, the refresh sends OnDisable if it was
// enabled and can no longer run Awake.
void Engine::Retire(Component& component) {
    component._destroyed = true;
    RefreshComponent(component);
    _routines.StopAll(&component);
    if (!component._startQueued) return;
    for (auto* list : {&_startQueue, &_starting}) {
        // Replaced by null, not erased, because RunStarts may be walking _starting by index.
        std::replace(list->begin(), list->end(), &component, static_cast<Component*>(nullptr));
    }
    component._startQueued = false;
}

void Engine::SendOnDestroy(Component& component) {
    // OnDestroy is the counterpart of Awake: a component whose object was never active gets
    // neither.
    if (component._awoken && component._type->Overrides(Callback::OnDestroy)) {
        Invoke(component, Callback::OnDestroy, [&component] { component.OnDestroy(); });
    }
}

void Engine::DestroyComponentNow(Component& component) {
    if (component._destroyed) return;
    Retire(component);
    SendOnDestroy(component);
    component.MarkDestroyed();
    auto& components = component._gameObject->_components;
    // Searched for after the callbacks, which may have changed the vector.
    const auto it = std::find_if(components.begin(), components.end(),
                                 [&](const auto& owned) { return owned.get() == &component; });
    if (it != components.end()) {
        // Ownership moves to the graveyard, as one of this component's own methods may still be on
        // the call stack.
        _deadComponents.push_back(std::move(*it));
        components.erase(it);
        component._gameObject->RecountContactCallbacks();
    }
}

// Lists the tree parent first, then each child's branch in order. ShelfFor compares in this order
// and RenewTree takes kept objects back in it.
void Engine::Collect(GameObject& object, std::vector<GameObject*>& out) const {
    out.push_back(&object);
    for (Transform* child : object._transform->_children) Collect(*child->GetGameObject(), out);
}

void Engine::DestroyObjectNow(GameObject& object) {
    if (object._destroying) return;
    // The tree sits in _doomed[first, last); callbacks that remove more work past it.
    const size_t first = _doomed.size();
    Collect(object, _doomed);
    const size_t last = _doomed.size();
    // Marks the whole tree before any callback, so a callback that destroys a node of it returns
    // at once instead of removing it twice.
    for (size_t n = first; n < last; ++n) _doomed[n]->_destroying = true;
    const ScopedCount depth(_depth);
    // OnDisable for the whole tree first, then OnDestroy, as a deactivation followed by removal.
    RefreshObject(object);
    for (size_t n = first; n < last; ++n) {
        GameObject* node = _doomed[n];
        // Does what the refresh could not for objects already inactive, and retires the whole tree
        // before the first OnDestroy.
        for (size_t i = 0; i < node->_components.size(); ++i) Retire(*node->_components[i]);
    }
    for (size_t n = first; n < last; ++n) {
        GameObject* node = _doomed[n];
        for (size_t i = 0; i < node->_components.size(); ++i) SendOnDestroy(*node->_components[i]);
    }
    object._transform->DetachFromParent();
    std::vector<std::unique_ptr<GameObject>>* shelf = ShelfFor(object, first, last);
    for (size_t n = first; n < last; ++n) {
        GameObject* node = _doomed[n];
        for (const auto& component : node->_components) component->MarkDestroyed();
        node->MarkDestroyed();
        const size_t slot = node->_slot;
        std::unique_ptr<GameObject> owned = std::move(_objects[slot]);
        // The last object fills the gap: removing slot 1 of four moves slot 3 to 1. When the
        // removed object is itself the last, its entry is already null and must not be
        // dereferenced.
        if (slot + 1 != _objects.size()) {
            _objects[slot] = std::move(_objects.back());
            _objects[slot]->_slot = slot;
        }
        _objects.pop_back();
        ++_objectsRemoved;
        (shelf ? *shelf : _deadObjects).push_back(std::move(owned));
    }
    // Back to the height found on entry, as an outer removal may still be using the entries below.
    _doomed.resize(first);
}

std::vector<std::unique_ptr<GameObject>>* Engine::ShelfFor(GameObject& root, size_t first, size_t last) {
    const GameObject* origin = root._origin.Get();
    // Keeps a tree only if it was made by Instantiate, its original still exists and its shape
    // still matches; null sends it to the graveyard.
    if (_tearingDown || !origin || ObjectPool::ShapeOf(*origin, root) != last - first) return nullptr;
    // Callbacks may have rearranged the tree: what is kept must be what is removed, in order.
    const size_t again = _doomed.size();
    Collect(root, _doomed);
    const bool same = std::equal(_doomed.begin() + static_cast<std::ptrdiff_t>(first),
                                 _doomed.begin() + static_cast<std::ptrdiff_t>(last),
                                 _doomed.begin() + static_cast<std::ptrdiff_t>(again));
    _doomed.resize(again);
    return same ? _pool.Shelf(*origin, last - first) : nullptr;
}

void Engine::FreeGraveyard() {
    // Above depth zero a callback may still be running in a dead component. The next call at depth
    // zero frees it.
    if (_depth > 0) return;
    _deadComponents.clear();
    _deadObjects.clear();
    _pool.Settle();
}

// ---------------------------------------------------------------- copying

void Engine::PlaceCopy(const GameObject& original, GameObject& copy, Transform* parent, Scene* scene,
                       ObjectRemap& remap) {
    Transform& transform = *copy._transform;
    transform._localPosition = original._transform->_localPosition;
    transform._localRotation = original._transform->_localRotation;
    transform._localScale = original._transform->_localScale;
    if (parent) {
        transform._parent = parent;
        parent->_children.push_back(&transform);
    } else if (scene) {
        scene->AddRoot(&copy);
    }
    remap.Add(&original, &copy);
    remap.Add(original._transform, &transform);
}

GameObject* Engine::CopyTree(const GameObject& original, Transform* parent, Scene* scene, ObjectRemap& remap,
                             CopyPairs& pairs) {
    GameObject& copy = Register(std::unique_ptr<GameObject>(new GameObject(original._name, scene)));
    copy._tag = original._tag;
    copy._layer = original._layer;
    copy._activeSelf = original._activeSelf;
    PlaceCopy(original, copy, parent, scene, remap);
    Transform& transform = *copy._transform;
    // Component 0 is the Transform, which comes with the object and is handled by PlaceCopy.
    for (size_t i = 1; i < original._components.size(); ++i) {
        const Component& source = *original._components[i];
        std::unique_ptr<Component> component = source._type->Create();
        component->_gameObject = &copy;
        component->_enabled = source._enabled;
        remap.Add(&source, component.get());
        // Fields wait until the tree is complete: a parent may refer to a child that does not
        // exist yet.
        pairs.emplace_back(&source, component.get());
        copy.Hold(std::move(component));
    }
    for (const Transform* child : original._transform->_children) {
        CopyTree(*child->GetGameObject(), &transform, scene, remap, pairs);
    }
    return &copy;
}

void Engine::ResetLifecycle(Component& component) {
    component._awoken = false;
    component._enabledState = false;
    component._started = false;
    component._startQueued = false;
    component._destroyed = false;
    for (int& slot : component._slots) slot = -1;
    component._routineCount = 0;
}

void Engine::RenewComponent(const ComponentType& type, Component& component) {
    // Walks from the most derived type to its bases, adjusting the pointer at each level, once
    // before Renew and once after, so that fields can carry their room across it.
    const auto keepRoom = [&](bool out) {
        const ReflectedType* level = &type;
        void* self = type.SelfOf(&component);
        while (level) {
            for (const FieldInfo* field : level->OwnRoomFields()) field->KeepRoom(self, out);
            if (!level->Base()) break;
            self = level->CastToBase(self);
            level = level->Base();
        }
    };
    keepRoom(true);
    type.Renew(&component);
    keepRoom(false);
}

GameObject* Engine::RenewTree(const GameObject& original, Transform* parent, Scene* scene, ObjectRemap& remap,
                              CopyPairs& pairs, size_t& next) {
    // The same steps as CopyTree, in its order, so ids and every list come out as for a new copy.
    std::unique_ptr<GameObject> owned = std::move(_renewing[next++]);
    GameObject& copy = *owned;
    copy.Renew();
    copy._name = original._name;
    copy._tag = original._tag;
    copy._layer = original._layer;
    copy._activeSelf = original._activeSelf;
    copy._activeInHierarchy = false;
    copy._destroying = false;
    copy._scene = scene;
    copy._origin = nullptr;
    Transform& transform = *copy._transform;
    transform.Renew();
    ResetLifecycle(transform);
    Register(std::move(owned));
    PlaceCopy(original, copy, parent, scene, remap);
    for (size_t i = 1; i < original._components.size(); ++i) {
        const Component& source = *original._components[i];
        Component& component = *copy._components[i];
        RenewComponent(*source._type, component);
        // Written after the renewal, which may reset them.
        component._type = source._type;
        component._gameObject = &copy;
        component._enabled = source._enabled;
        remap.Add(&source, &component);
        pairs.emplace_back(&source, &component);
    }
    for (const Transform* child : original._transform->_children) {
        RenewTree(*child->GetGameObject(), &transform, scene, remap, pairs, next);
    }
    return &copy;
}

void Engine::CopyFields(const CopyPairs& pairs, const ObjectRemap& remap) {
    for (const auto& [source, destination] : pairs) {
        // Each type lists just its own fields, so the walk goes up level by level; a base part may
        // lie at another address than the whole, hence the casts.
        const ReflectedType* level = source->_type;
        const void* from = source->_type->SelfOf(source);
        void* to = destination->_type->SelfOf(destination);
        while (level) {
            for (const auto& field : level->OwnFields()) field->Copy(from, to, remap);
            if (!level->Base()) break;
            from = level->CastToBase(const_cast<void*>(from));
            to = level->CastToBase(to);
            level = level->Base();
        }
    }
}

GameObject* Engine::CopyWithFields(const GameObject& original, Transform* parent, Scene* scene, bool reuse) {
    if (!original.IsAlive()) throw EmptyReferenceError("cannot copy an object that has been destroyed");
    // The engine's scratch serves the outermost copy; one made from inside it gets its own.
    ObjectRemap ownRemap;
    CopyPairs ownPairs;
    const bool outermost = !_copying;
    const ScopedFlag copying(_copying);
    ObjectRemap& remap = outermost ? _remap : ownRemap;
    CopyPairs& pairs = outermost ? _copyPairs : ownPairs;
    remap.Clear();
    pairs.clear();
    GameObject* copy = nullptr;
    // _renewing is shared scratch too, so a nested copy is always built anew.
    if (reuse && outermost && _pool.Take(original, _renewing)) {
        size_t next = 0;
        copy = RenewTree(original, parent, scene, remap, pairs, next);
        _renewing.clear();
    } else {
        copy = CopyTree(original, parent, scene, remap, pairs);
    }
    CopyFields(pairs, remap);
    return copy;
}

GameObject* Engine::Instantiate(const GameObject& original, Transform* parent, const Pose* pose) {
    Scene* scene = parent ? parent->GetGameObject()->GetScene() : _activeScene;
    GameObject* copy = CopyWithFields(original, parent, scene, scene != nullptr);
    // Only roots that run are kept on removal; a template copy is never removed mid-match.
    if (scene) copy->_origin = const_cast<GameObject*>(&original);
    // Placed before activation, so Awake already sees the final position.
    if (pose) copy->_transform->SetPositionAndRotation(pose->Position, pose->Rotation);
    // The copy is complete before any of its callbacks runs.
    copy->_activeInHierarchy = false;
    RefreshObject(*copy);
    return copy;
}

GameObject* Engine::CopyTemplate(const GameObject& original, Transform* parent) {
    // Objects below a scene object must share its scene, and a template copy has none. The copy is
    // not refreshed, so it stays inactive.
    if (parent && parent->GetGameObject()->GetScene()) {
        throw std::logic_error("a template copy cannot be placed below the scene object " +
                               parent->GetName());
    }
    return CopyWithFields(original, parent, nullptr, false);
}

void Engine::PlaceInScene(const std::vector<GameObject*>& roots, Scene& scene) {
    for (GameObject* root : roots) {
        if (root->_scene || root->_transform->_parent) {
            throw std::logic_error(root->GetName() + " is not a root object outside any scene");
        }
        // The roots are all placed before the first one is activated, so an Awake can find the
        // others through the scene.
        scene.AddRoot(root);
        SetSceneRecursive(*root, &scene);
    }
    {
        const ScopedCount depth(_depth);
        for (GameObject* root : roots) {
            // An earlier root's callbacks may have destroyed this one.
            if (root->IsAlive()) RefreshObject(*root);
        }
    }
    FlushIfOutermost();
}

// Searches scene by scene in order of creation and returns the first match, or null. Templates are
// in no scene and are not found.
GameObject* Engine::Find(std::string_view name) const {
    for (const auto& scene : _scenes) {
        for (GameObject* root : scene->RootObjects()) {
            for (Transform* t : root->GetComponentsInChildren<Transform>(false)) {
                if (t->GetName() == name) return t->GetGameObject();
            }
        }
    }
    return nullptr;
}

std::vector<GameObject*> Engine::FindGameObjectsWithTag(std::string_view tag) const {
    std::vector<GameObject*> found;
    for (const auto& scene : _scenes) {
        for (GameObject* root : scene->RootObjects()) {
            // Each object has one Transform, so walking Transforms gives each object once.
            for (Transform* t : root->GetComponentsInChildren<Transform>(false)) {
                if (t->GetGameObject()->CompareTag(tag)) found.push_back(t->GetGameObject());
            }
        }
    }
    return found;
}

}  // namespace engine
