/*
 * Holds the enabled animators in one shared list and advances them each frame. Each animator
 * stores its own place in the list as _slot, with -1 for not listed, so joining twice or leaving
 * twice does nothing.
 */
#include "engine/animation/AnimationSystem.h"

#include <algorithm>

#include "engine/animation/Animator.h"

namespace engine {

std::vector<Animator*> AnimationSystem::_animators;
bool AnimationSystem::_advancing = false;
bool AnimationSystem::_holes = false;

void AnimationSystem::Add(Animator* animator) {
    if (animator->_slot >= 0) return;
    animator->_slot = static_cast<int>(_animators.size());
    _animators.push_back(animator);
}

void AnimationSystem::Remove(Animator* animator) {
    const int slot = animator->_slot;
    if (slot < 0) return;
    // During a pass the entry is only blanked, so the others keep their places and none is
    // skipped; Compact closes the gaps afterwards.
    if (_advancing) {
        _animators[slot] = nullptr;
        _holes = true;
    } else {
        // The last animator fills the gap, so order is not kept. If the leaving one is itself
        // last, _slot is briefly rewritten, which is why it is set to -1 at the end.
        _animators[slot] = _animators.back();
        _animators[slot]->_slot = slot;
        _animators.pop_back();
    }
    animator->_slot = -1;
}

int AnimationSystem::ActiveCount() {
    return static_cast<int>(
        std::count_if(_animators.begin(), _animators.end(), [](Animator* a) { return a; }));
}

void AnimationSystem::Advance(float deltaTime) {
    _advancing = true;
    // Animators enabled by a hook during this pass start advancing next frame.
    const size_t count = _animators.size();
    for (size_t i = 0; i < count; ++i) {
        if (Animator* animator = _animators[i]) animator->Advance(deltaTime, _posesDrawn);
    }
    _advancing = false;
    if (_holes) Compact();
}

void AnimationSystem::Compact() {
    _animators.erase(std::remove(_animators.begin(), _animators.end(), nullptr), _animators.end());
    for (size_t i = 0; i < _animators.size(); ++i) _animators[i]->_slot = static_cast<int>(i);
    _holes = false;
}

}  // namespace engine
