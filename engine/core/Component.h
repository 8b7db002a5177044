#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Contact.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"

namespace engine {

class ComponentType;
class GameObject;
class Transform;

// A piece of behaviour or data attached to one game object. Override the callbacks you need
// (publicly, so the override can be detected when the type is registered); the engine calls only
// those a class overrides.
class Component : public Object {
public:
    Component();
    ~Component() override;

    GameObject* GetGameObject() const { return _gameObject; }
    Transform* GetTransform() const;
    const std::string& GetName() const override;
    const ComponentType& Type() const { return *_type; }
    bool CompareTag(std::string_view tag) const;

    // Own enabled flag; only behaviours let game code switch it.
    bool EnabledSelf() const { return _enabled; }
    // Enabled, and its object active in the hierarchy.
    bool IsActiveAndEnabled() const;

    template <class T>
    T* GetComponent() const;
    template <class T>
    std::vector<T*> GetComponents() const;
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    T* GetComponentInParent() const;

    // Runs the routine at once up to its first wait; it belongs to this component.
    Coroutine StartCoroutine(Routine routine);
    void StopCoroutine(const Coroutine& routine);
    // Stops only the routines started on this component.
    void StopAllCoroutines();

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void FixedUpdate() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnCollisionEnter(const Collision&) {}
    virtual void OnCollisionStay(const Collision&) {}
    virtual void OnCollisionExit(const Collision&) {}
    virtual void OnTriggerEnter(Collider*) {}
    virtual void OnTriggerStay(Collider*) {}
    virtual void OnTriggerExit(Collider*) {}
    virtual void OnApplicationPause(bool) {}
    virtual void OnApplicationQuit() {}

    // True for parts that only show their object: where nothing draws, nothing reads its pose.
    virtual bool OnlyDraws() const { return false; }

protected:
    void SetEnabledSelf(bool enabled);

private:
    friend class CallbackList;
    friend class ComponentType;
    friend class Engine;
    friend class GameObject;
    friend class RoutineScheduler;
    template <class T>
    friend class EnabledList;

    GameObject* _gameObject = nullptr;
    const ComponentType* _type = nullptr;
    bool _enabled = true;
    bool _awoken = false;
    bool _enabledState = false;
    bool _started = false;
    bool _startQueued = false;
    bool _destroyed = false;
    // Positions in the engine's per-frame lists (FixedUpdate, Update, LateUpdate), -1 if absent.
    int _slots[3] = {-1, -1, -1};
    // Position in the enabled list of its type (renderers, lights), -1 if absent.
    int _listedAt = -1;
    int _routineCount = 0;
};

}  // namespace engine
