#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Callback.h"
#include "engine/core/CallbackList.h"
#include "engine/core/EngineModule.h"
#include "engine/core/GameObject.h"
#include "engine/core/ObjectPool.h"
#include "engine/core/ObjectRemap.h"
#include "engine/core/ProjectSettings.h"
#include "engine/core/Ref.h"
#include "engine/core/RoutineScheduler.h"
#include "engine/core/Scene.h"
#include "engine/core/ScopedCount.h"
#include "engine/core/Time.h"

namespace engine {

// The running world: scenes and their objects, the frame loop, routines, removal, copying and
// the main thread's queue of deferred work. One engine is current at a time; game code reaches it
// through the static operations of Object, GameObject and Component.
class Engine final : private RoutineHost {
public:
    struct Pose {
        Vector3 Position;
        Quaternion Rotation;
    };

    Engine();
    ~Engine() override;
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // Throws when no engine exists.
    static Engine& Current();
    static Engine* CurrentOrNull() { return _current; }

    // Runs one frame of `frameTime` seconds (capped by Time::MaximumDeltaTime).
    void Tick(float frameTime);

    Scene& CreateScene(std::string name, int buildIndex = -1);
    Scene* ActiveScene() const { return _activeScene; }
    void SetActiveScene(Scene& scene) { _activeScene = &scene; }
    // Loaded scenes in load order.
    const std::vector<std::unique_ptr<Scene>>& Scenes() const { return _scenes; }
    // Destroys the scene's objects now (OnDisable, then OnDestroy) and forgets the scene.
    void UnloadScene(Scene& scene);
    // The scene of the objects that survive scene loads; created on first use.
    Scene& SurvivorScene();

    // An object in `scene` (or the parent's scene), or, with no scene, a template that never runs.
    GameObject* CreateObject(std::string name, Transform* parent, Scene* scene);
    GameObject* CreateTemplate(std::string name);
    void Destroy(Object* target, float delay = 0.0f);
    void DestroyImmediate(Object* target);
    void DontDestroyOnLoad(GameObject* target);
    // Copies the tree through reflected fields; references inside it point into the copy.
    GameObject* Instantiate(const GameObject& original, Transform* parent, const Pose* pose);
    // Copies the tree as a template (below `parent`, itself a template, or as a new root outside
    // any scene); nothing of the copy runs. Content loading builds instances this way.
    GameObject* CopyTemplate(const GameObject& original, Transform* parent);
    // Moves root objects built outside any scene into `scene`, all of them first, then activates
    // them in order (Awake and OnEnable depth first), so that a scene's objects exist before any
    // of its callbacks runs. Start follows at the frame's start step.
    void PlaceInScene(const std::vector<GameObject*>& roots, Scene& scene);

    // Components on active objects of the loaded scenes, scenes in load order, then depth first.
    template <class T>
    std::vector<T*> FindObjectsOfType() const;
    template <class T>
    T* FindObjectOfType() const;
    // The first active object with this name.
    GameObject* Find(std::string_view name) const;
    std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag) const;
    int ObjectCount() const { return static_cast<int>(_objects.size()); }
    // Objects made and removed since the engine began (for frame accounting in benchmarks).
    int64_t ObjectsMade() const { return _objectsMade; }
    int64_t ObjectsRemoved() const { return _objectsRemoved; }
    // Removed copies kept for their templates' next copies.
    ObjectPool& Pool() { return _pool; }
    const ObjectPool& Pool() const { return _pool; }

    // Runs `work` on the main thread at step 6 of the next frame. Safe from any thread.
    void Post(std::function<void()> work);

    void AddModule(std::unique_ptr<EngineModule> module);
    template <class M>
    M* GetModule() const;

    // Application state from the platform: backgrounded, or asked to quit.
    void SetApplicationPaused(bool paused);
    bool ApplicationPaused() const { return _paused; }
    void RequestQuit() { _quitRequested = true; }
    bool QuitRequested() const { return _quitRequested; }
    // Sends OnApplicationQuit once.
    void SendApplicationQuit();

    // Whether frames are drawn. Headless runs switch it off, so work that only the picture shows
    // (particles' flight and looks) is skipped; the simulation goes the same either way.
    void SetDrawing(bool drawing) { _drawing = drawing; }
    bool Drawing() const { return _drawing; }

    // The project's tags, layers, physics and input settings; set before the first frame.
    ProjectSettings& Settings() { return _settings; }
    const ProjectSettings& Settings() const { return _settings; }

    RoutineScheduler& Routines() { return _routines; }
    int64_t FixedStepCount() const override { return _fixedSteps; }

    // Runs one component callback under the error policy: an exception is logged with the
    // object, type and callback, and the caller goes on with the next component.
    template <class Call>
    void Invoke(Component& component, Callback callback, Call&& call);
    void SendCollision(GameObject& target, Callback callback, const Collision& collision);
    void SendTrigger(GameObject& target, Callback callback, Collider* other);

    // Used by the object model.
    void ObjectActivationChanged(GameObject& object);
    void ComponentAdded(Component& component);
    void ComponentEnabledChanged(Component& component);
    void LayerChanged(GameObject& object);
    void Reparented(GameObject& object, Scene* newScene);

private:
    double GameTime() const override { return Time::_time; }
    double RealTime() const override { return Time::_unscaledTime; }
    int64_t FrameCount() const override { return Time::_frameCount; }
    int& StepDepth() override { return _depth; }
    void StepEnded() override { FlushIfOutermost(); }
    void ReportRoutineError(const Component* owner, std::exception_ptr error) override;
    void ReportError(const Component* component, const char* callback, std::exception_ptr error);

    // Pending removals take effect once no callback, routine step or removal is running. Called
    // after every callback, so the common case (nothing pending) stays inline.
    void FlushIfOutermost() {
        if (_depth == 0 && !_pendingDestroys.empty()) FlushDestroys();
    }
    // Refuses, with a logged error, what cannot be removed on its own.
    static bool Removable(const Object& target, const char* request);
    void RefreshObject(GameObject& object);
    void RefreshComponent(Component& component);
    void JoinLists(Component& component);
    void LeaveLists(Component& component);
    void RunStarts();
    void FixedStep(float step);
    void RunDeferred();
    void RunDelayedDestroys();
    void FlushDestroys();
    void DestroyNow(Object& target);
    // Takes a component out of the frame: OnDisable, its routines stopped, no Start to come.
    void Retire(Component& component);
    void SendOnDestroy(Component& component);
    void DestroyComponentNow(Component& component);
    // Calls a callback on every enabled component of the loaded scenes' active objects.
    template <class Call>
    void Broadcast(Callback callback, Call&& call);
    void DestroyObjectNow(GameObject& object);
    void FreeGraveyard();
    void Collect(GameObject& object, std::vector<GameObject*>& out) const;
    // The shelf for a removed spawned tree whose shape still is its template's, else nullptr.
    std::vector<std::unique_ptr<GameObject>>* ShelfFor(GameObject& root, size_t first, size_t last);
    using CopyPairs = std::vector<std::pair<const Component*, Component*>>;
    // The copy's pose from the original, hung under `parent` or as a root of `scene`, and both
    // recorded in `remap`.
    static void PlaceCopy(const GameObject& original, GameObject& copy, Transform* parent, Scene* scene,
                          ObjectRemap& remap);
    GameObject* CopyTree(const GameObject& original, Transform* parent, Scene* scene, ObjectRemap& remap,
                         CopyPairs& pairs);
    // Takes up a kept tree (its nodes in `_renewing` from `next` on) as a new copy of `original`.
    GameObject* RenewTree(const GameObject& original, Transform* parent, Scene* scene, ObjectRemap& remap,
                          CopyPairs& pairs, size_t& next);
    static void ResetLifecycle(Component& component);
    // Constructs the component anew in its memory; its reflected lists keep their room.
    static void RenewComponent(const ComponentType& type, Component& component);
    static void CopyFields(const CopyPairs& pairs, const ObjectRemap& remap);
    GameObject* CopyWithFields(const GameObject& original, Transform* parent, Scene* scene, bool reuse);
    void SetSceneRecursive(GameObject& object, Scene* scene);
    GameObject& Register(std::unique_ptr<GameObject> object);

    static Engine* _current;

    ProjectSettings _settings;
    std::vector<std::unique_ptr<Scene>> _scenes;
    Scene* _activeScene = nullptr;
    Scene* _survivorScene = nullptr;
    std::vector<std::unique_ptr<GameObject>> _objects;
    int64_t _objectsMade = 0;
    int64_t _objectsRemoved = 0;
    std::vector<std::unique_ptr<EngineModule>> _modules;
    CallbackList _fixedUpdates{0};
    CallbackList _updates{1};
    CallbackList _lateUpdates{2};
    std::vector<Component*> _startQueue;
    std::vector<Component*> _starting;
    RoutineScheduler _routines;

    struct DelayedDestroy {
        Ref<Object> Target;
        double Due;
        // Removals due in the same frame go in the order they were asked for.
        uint64_t Order;
    };
    static bool DueLater(const DelayedDestroy& a, const DelayedDestroy& b) {
        return a.Due != b.Due ? a.Due > b.Due : a.Order > b.Order;
    }
    std::vector<Ref<Object>> _pendingDestroys;
    // A heap, soonest due on top, so a frame looks only at what is due.
    std::vector<DelayedDestroy> _delayedDestroys;
    std::vector<DelayedDestroy> _due;
    uint64_t _delayedAsked = 0;
    std::vector<std::unique_ptr<GameObject>> _deadObjects;
    std::vector<std::unique_ptr<Component>> _deadComponents;
    ObjectPool _pool;

    // Scratch kept between frames, so copying and removing cost no heap once warm. The two
    // lists are stacks: a nested call works past the end and gives back what it added.
    std::vector<GameObject*> _doomed;
    std::vector<Transform*> _refreshing;
    std::vector<std::unique_ptr<GameObject>> _renewing;
    ObjectRemap _remap;
    CopyPairs _copyPairs;
    bool _copying = false;

    std::mutex _deferredMutex;
    std::vector<std::function<void()>> _deferred;
    std::vector<std::function<void()>> _running;

    int _depth = 0;
    bool _flushing = false;
    int64_t _fixedSteps = 0;
    double _fixedAccumulator = 0.0;
    bool _paused = false;
    bool _quitRequested = false;
    bool _quitSent = false;
    bool _tearingDown = false;
    bool _drawing = true;
};

template <class Call>
void Engine::Invoke(Component& component, Callback callback, Call&& call) {
    {
        const ScopedCount depth(_depth);
        try {
            call();
        } catch (...) {
            ReportError(&component, CallbackName(callback), std::current_exception());
        }
    }
    FlushIfOutermost();
}

template <class T>
std::vector<T*> Engine::FindObjectsOfType() const {
    std::vector<T*> found;
    for (const auto& scene : _scenes) {
        for (GameObject* root : scene->RootObjects()) {
            for (T* component : root->GetComponentsInChildren<T>(false)) found.push_back(component);
        }
    }
    return found;
}

template <class T>
T* Engine::FindObjectOfType() const {
    for (const auto& scene : _scenes) {
        for (GameObject* root : scene->RootObjects()) {
            if (T* component = root->GetComponentInChildren<T>(false)) return component;
        }
    }
    return nullptr;
}

template <class M>
M* Engine::GetModule() const {
    for (const auto& module : _modules) {
        if (auto* typed = dynamic_cast<M*>(module.get())) return typed;
    }
    return nullptr;
}

template <class T>
T* Object::Instantiate(const T& original, const Vector3& position, const Quaternion& rotation,
                       Transform* parent) {
    const GameObject& source = *original.GetGameObject();
    GameObject* copy = Instantiate(source, position, rotation, parent);
    // The copy's components sit at the same places as the original's.
    const auto& components = source.Components();
    for (size_t i = 0; i < components.size(); ++i) {
        if (components[i].get() == &original) return static_cast<T*>(copy->Components()[i].get());
    }
    return nullptr;
}

}  // namespace engine
