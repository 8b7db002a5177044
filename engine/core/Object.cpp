/*
 * Gives each object its identity, a life token plus an instance id, and forwards the scene-wide
 * operations to the current engine. Ids come from one unlocked counter starting at 1, so objects
 * must not be created or renewed on several threads at once.
 */
#include "engine/core/Object.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"

namespace engine {

namespace {
uint64_t nextInstanceId = 1;
}

Object::Object() : _token(LifeToken::Create(this)), _instanceId(nextInstanceId++) {}

Object::~Object() {
    // Cleared before Release, because the token must not be touched through this object once its
    // hold is given up.
    _token->Target = nullptr;
    LifeToken::Release(_token);
}

LifeToken* TokenOf(const Object* object) {
    return object->Token();
}

void Object::MarkDestroyed() {
    _token->Target = nullptr;
}

void Object::Renew() {
    // The old token is emptied and replaced, not reused, so handles from the object's earlier life
    // do not come alive again.
    _token->Target = nullptr;
    LifeToken::Release(_token);
    _token = LifeToken::Create(this);
    _instanceId = nextInstanceId++;
}

void Object::Destroy(Object* target, float delay) {
    Engine::Current().Destroy(target, delay);
}

void Object::DestroyImmediate(Object* target) {
    Engine::Current().DestroyImmediate(target);
}

void Object::DontDestroyOnLoad(GameObject* target) {
    Engine::Current().DontDestroyOnLoad(target);
}

GameObject* Object::Instantiate(const GameObject& original) {
    return Engine::Current().Instantiate(original, nullptr, nullptr);
}

GameObject* Object::Instantiate(const GameObject& original, Transform* parent) {
    return Engine::Current().Instantiate(original, parent, nullptr);
}

GameObject* Object::Instantiate(const GameObject& original, const Vector3& position,
                                const Quaternion& rotation, Transform* parent) {
    // The pose is a local passed by address, so the pointer is good only for the duration of the
    // call.
    const Engine::Pose pose{position, rotation};
    return Engine::Current().Instantiate(original, parent, &pose);
}

}  // namespace engine
