/*
 * Switches gravity on when the fruit is told to fall, and from then on lets it be picked once.
 */
#include "kit/SimpleGame/Fruit.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Rigidbody.h"

namespace Tessivar::SimpleGame {

void Fruit::Start() {
    _rigidbody = GetComponent<engine::Rigidbody>();
}

void Fruit::FallDown() {
    _fallen = true;
    // FallDown may be called before Start has filled the reference, so it is looked up here too.
    if (!_rigidbody) _rigidbody = GetComponent<engine::Rigidbody>();
    if (engine::Rigidbody* body = _rigidbody.Get()) body->UseGravity = true;
}

bool Fruit::TryPick() {
    if (!_fallen || _picked) return false;
    // Set before the event is raised, so a listener that calls TryPick again gets false.
    _picked = true;
    OnPickup.Raise(this);
    return true;
}

}  // namespace Tessivar::SimpleGame
