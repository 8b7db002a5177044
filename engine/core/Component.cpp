/*
 * Connects a component to its game object and to the engine. Name, tag and transform are read from
 * the object, enabled changes are reported to the current engine, and routines are handed to its
 * scheduler with this component as owner.
 */
#include "engine/core/Component.h"

#include <stdexcept>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"

namespace engine {

Component::Component() = default;
Component::~Component() = default;

Transform* Component::GetTransform() const {
    return _gameObject->GetTransform();
}

const std::string& Component::GetName() const {
    return _gameObject->GetName();
}

bool Component::CompareTag(std::string_view tag) const {
    return _gameObject->CompareTag(tag);
}

// Gives false for a component not attached to an object, whereas the getters above need one.
bool Component::IsActiveAndEnabled() const {
    return _enabled && _gameObject && _gameObject->ActiveInHierarchy();
}

void Component::SetEnabledSelf(bool enabled) {
    // Setting the same value again must not notify the engine twice.
    if (_enabled == enabled) return;
    _enabled = enabled;
    // With no engine or no object only the flag changes.
    if (Engine* engine = Engine::CurrentOrNull(); engine && _gameObject)
        engine->ComponentEnabledChanged(*this);
}

Coroutine Component::StartCoroutine(Routine routine) {
    if (!_gameObject || !_gameObject->ActiveInHierarchy() || _destroyed) {
        throw std::logic_error("cannot start a routine on " + GetName() + ": the object is inactive");
    }
    return Engine::Current().Routines().Start(this, std::move(routine));
}

void Component::StopCoroutine(const Coroutine& routine) {
    // A routine owned by another component is left running.
    if (RoutineTask* task = routine.Task(); task && task->Owner == this)
        Engine::Current().Routines().Stop(routine);
}

void Component::StopAllCoroutines() {
    if (_routineCount > 0) Engine::Current().Routines().StopAll(this);
}

}  // namespace engine
