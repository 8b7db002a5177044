/*
 * Builds game objects, attaches their components and reports changes to the engine. An object
 * stores its own state first and notifies the engine afterwards, so the engine sees the new value.
 * Without a current engine the setters and Attach still work and skip the notice, whereas Create
 * requires one.
 */
#include "engine/core/GameObject.h"

#include <stdexcept>

#include "engine/core/Engine.h"

namespace engine {

GameObject::GameObject(std::string name, Scene* scene) : _name(std::move(name)), _scene(scene) {
    // Added directly because Attach refuses any Transform. This makes it the first entry in
    // _components, and _transform is a plain pointer into that owned list.
    auto transform = std::make_unique<Transform>();
    transform->_type = &ComponentType::Of<Transform>();
    transform->_gameObject = this;
    _transform = transform.get();
    _components.push_back(std::move(transform));
}

GameObject::~GameObject() = default;

GameObject* GameObject::Create(std::string name, Transform* parent) {
    Engine& engine = Engine::Current();
    // With a parent the scene argument is null, and the active scene is not consulted.
    return engine.CreateObject(std::move(name), parent, parent ? nullptr : engine.ActiveScene());
}

void GameObject::SetLayer(int layer) {
    if (layer < 0 || layer > 31)
        throw std::out_of_range("layer " + std::to_string(layer) + " is not in 0..31");
    if (_layer == layer) return;
    _layer = layer;
    if (Engine* engine = Engine::CurrentOrNull()) engine->LayerChanged(*this);
}

void GameObject::SetActive(bool active) {
    if (_activeSelf == active) return;
    _activeSelf = active;
    if (Engine* engine = Engine::CurrentOrNull()) engine->ObjectActivationChanged(*this);
}

Component* GameObject::AddComponent(const ComponentType& type) {
    return Attach(type.Create());
}

// Takes ownership, and the component's _type must already be set because Hold reads it. A rejected
// Transform is freed by the throw.
Component* GameObject::Attach(std::unique_ptr<Component> component) {
    if (dynamic_cast<Transform*>(component.get())) throw std::logic_error(_name + " already has a Transform");
    component->_gameObject = this;
    Component* added = component.get();
    Hold(std::move(component));
    if (Engine* engine = Engine::CurrentOrNull()) engine->ComponentAdded(*added);
    return added;
}

void GameObject::Hold(std::unique_ptr<Component> component) {
    _contactCallbacks |= component->_type->Callbacks() & (COLLISION_CALLBACKS | TRIGGER_CALLBACKS);
    _components.push_back(std::move(component));
}

// Hold can only add bits, so a full recount is needed to drop those of a component that has left.
void GameObject::RecountContactCallbacks() {
    _contactCallbacks = 0;
    for (const auto& component : _components)
        _contactCallbacks |= component->_type->Callbacks() & (COLLISION_CALLBACKS | TRIGGER_CALLBACKS);
}

}  // namespace engine
