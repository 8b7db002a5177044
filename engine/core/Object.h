#pragma once

#include <cstdint>
#include <string>

#include "engine/core/LifeToken.h"
#include "engine/core/Vector.h"

namespace engine {

class GameObject;
class Transform;

// Base of everything that lives in a scene and can be referred to weakly: game objects and
// their components. Also the home of the scene-wide operations game code calls unqualified
// from inside a component (Destroy, Instantiate).
class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    // False once the object has been destroyed (its memory may still exist until frame end).
    bool IsAlive() const { return _token->Target != nullptr; }
    LifeToken* Token() const { return _token; }
    uint64_t InstanceId() const { return _instanceId; }
    virtual const std::string& GetName() const = 0;

    // Destroys after the current callback or routine step returns (or after `delay` seconds of
    // game time); children and components go too.
    static void Destroy(Object* target, float delay = 0.0f);
    static void DestroyImmediate(Object* target);
    // Keeps a root object (or the root of a child, which is detached first) across scene loads.
    static void DontDestroyOnLoad(GameObject* target);

    static GameObject* Instantiate(const GameObject& original);
    static GameObject* Instantiate(const GameObject& original, Transform* parent);
    static GameObject* Instantiate(const GameObject& original, const Vector3& position,
                                   const Quaternion& rotation, Transform* parent = nullptr);
    // Copies the object tree holding `original` and returns the copy's matching component.
    template <class T>
    static T* Instantiate(const T& original, const Vector3& position, const Quaternion& rotation,
                          Transform* parent = nullptr);

protected:
    // Called by the engine when the object is destroyed: handles read as empty from now on.
    void MarkDestroyed();
    // A removed object taken up again: a new control block and id, as a newly made one gets.
    void Renew();
    friend class Engine;

private:
    LifeToken* _token;
    uint64_t _instanceId;
};

}  // namespace engine
