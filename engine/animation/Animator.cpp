/*
 * Plays a controller's states on a set of layers and writes the resulting poses to the transforms
 * below this object. The controller is shared description; the parameter values, each layer's
 * current state and the found transforms are kept here and built by Ready on first use or when the
 * controller changes. Each frame Advance moves every layer's time on, takes at most one transition
 * per layer, runs the enter hooks and then applies the poses layer by layer. Hooks may play states
 * or swap the controller, so the code compares _built with Controller again after running them.
 */
#include "engine/animation/Animator.h"

#include <algorithm>
#include <cmath>
#include <exception>

#include "engine/animation/AnimationSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/ListShelf.h"
#include "engine/core/Log.h"
#include "engine/core/Math.h"

namespace engine {
namespace {

const char* TypeName(AnimatorParameterType type) {
    switch (type) {
        case AnimatorParameterType::Float:
            return "float";
        case AnimatorParameterType::Int:
            return "int";
        case AnimatorParameterType::Bool:
            return "bool";
        case AnimatorParameterType::Trigger:
            return "trigger";
    }
    return "?";
}

// Needs at least one key, sorted by time. Times outside the keys hold the first or last value.
// Between keys at 0 and 0.5, time 0.2 gives t = 0.4. Two keys at the same time make a jump: the
// earlier value holds up to that time, the later one starts the next span.
template <class V, class Blend>
V Sample(const std::vector<PoseKey<V>>& keys, float time, Blend&& blend) {
    if (time <= keys.front().Time) return keys.front().Value;
    for (size_t i = 1; i < keys.size(); ++i) {
        if (time <= keys[i].Time) {
            const float span = keys[i].Time - keys[i - 1].Time;
            const float t = span > 0.0f ? (time - keys[i - 1].Time) / span : 1.0f;
            return blend(keys[i - 1].Value, keys[i].Value, t);
        }
    }
    return keys.back().Value;
}

// The object and all below it only show themselves; a bare point (no parts, no children) may be
// where something else aims or spawns from, so it does not count as drawn only.
bool OnlyDrawn(const Transform& transform) {
    const GameObject& object = *transform.GetGameObject();
    bool parts = false;
    for (const auto& component : object.Components()) {
        // The object's own transform is skipped, or a bare point would count as having parts.
        if (component.get() == &transform) continue;
        if (!component->OnlyDraws()) return false;
        parts = true;
    }
    if (!parts && transform.Children().empty()) return false;
    for (const Transform* child : transform.Children()) {
        if (!OnlyDrawn(*child)) return false;
    }
    return true;
}

}  // namespace

void Animator::OnEnable() {
    AnimationSystem::Add(this);
}
void Animator::OnDisable() {
    AnimationSystem::Remove(this);
}

// Hands back the lists that Ready and Rebind took from the shelf.
Animator::~Animator() {
    ListShelf<Value>::Give(_values);
    ListShelf<LayerRun>::Give(_layers);
    ListShelf<Ref<Transform>>::Give(_targets);
    ListShelf<char>::Give(_onlyDrawn);
}

// Called first by the public methods, so an animator can be used before its first Advance. A
// changed controller drops all values, layer states and past warnings and starts from the new
// defaults; without a controller it returns false and callers do nothing or return defaults.
bool Animator::Ready() const {
    if (_built == Controller.get()) return _built != nullptr;
    // Set before Rebind is called below: Rebind calls Ready again, which must then return at once
    // and not build anew without end.
    _built = Controller.get();
    _values.clear();
    _layers.clear();
    _warned.clear();
    if (!_built) return false;
    ListShelf<Value>::Take(_values, _built->Parameters().size());
    ListShelf<LayerRun>::Take(_layers, _built->Layers().size());
    for (const AnimatorParameter& parameter : _built->Parameters()) {
        _values.push_back({parameter.DefaultFloat, parameter.DefaultInt, parameter.DefaultBool});
    }
    for (const AnimatorLayer& layer : _built->Layers()) {
        _layers.push_back({layer.DefaultState, 0.0f, layer.DefaultWeight, true});
    }
    const_cast<Animator*>(this)->Rebind();
    return true;
}

// Looks up each track's transform once, so that posing a frame needs no search by path. Children
// added, renamed or replaced later are not noticed until this runs again.
void Animator::Rebind() {
    if (!Ready()) return;
    const auto slots = static_cast<size_t>(_built->PoseSlotCount());
    ListShelf<Ref<Transform>>::Take(_targets, slots);
    ListShelf<char>::Take(_onlyDrawn, slots);
    _targets.assign(slots, nullptr);
    _onlyDrawn.assign(slots, 0);
    for (const AnimatorLayer& layer : _built->Layers()) {
        for (const AnimatorState& state : layer.States) {
            for (const PoseTrack& track : state.Poses) {
                Transform* target = track.Path.empty() ? GetTransform() : GetTransform()->Find(track.Path);
                // Tracks with the same slot share one target. A path that is not found leaves
                // null, which ApplyTrack skips.
                _targets[track.Slot] = target;
                _onlyDrawn[track.Slot] = target && OnlyDrawn(*target);
            }
        }
    }
}

// The message text is the key, so a wrong name used every frame is logged once until the
// controller changes.
void Animator::WarnOnce(const std::string& message) const {
    if (std::find(_warned.begin(), _warned.end(), message) != _warned.end()) return;
    _warned.push_back(message);
    Log::Warning(message + " (animator on '" + GetName() + "')");
}

// Returns -1 for no controller, an unknown name or a wrong type; the setters then do nothing and
// the getters return false or zero.
int Animator::Parameter(std::string_view name, AnimatorParameterType type) const {
    if (!Ready()) return -1;
    const int index = _built->FindParameter(name);
    if (index < 0) {
        WarnOnce("Animator has no parameter '" + std::string(name) + "'");
    } else if (_built->Parameters()[index].Type != type) {
        WarnOnce("Animator parameter '" + std::string(name) + "' is not a " + TypeName(type));
        return -1;
    }
    return index;
}

// A real change wakes every layer, since any of them may have a transition waiting on this value.
// Setting the same value again each frame leaves settled layers settled.
template <class T>
void Animator::Change(T& value, T to) {
    if (value == to) return;
    value = to;
    for (LayerRun& run : _layers) run.Settled = false;
}

void Animator::SetBool(std::string_view name, bool value) {
    if (const int i = Parameter(name, AnimatorParameterType::Bool); i >= 0) Change(_values[i].B, value);
}
// The trigger stays set until a transition with it as a condition is taken or ResetTrigger is
// called.
void Animator::SetTrigger(std::string_view name) {
    if (const int i = Parameter(name, AnimatorParameterType::Trigger); i >= 0) Change(_values[i].B, true);
}
void Animator::ResetTrigger(std::string_view name) {
    if (const int i = Parameter(name, AnimatorParameterType::Trigger); i >= 0) Change(_values[i].B, false);
}
void Animator::SetFloat(std::string_view name, float value) {
    if (const int i = Parameter(name, AnimatorParameterType::Float); i >= 0) Change(_values[i].F, value);
}
void Animator::SetInteger(std::string_view name, int value) {
    if (const int i = Parameter(name, AnimatorParameterType::Int); i >= 0) Change(_values[i].I, value);
}
bool Animator::GetBool(std::string_view name) const {
    const int i = Parameter(name, AnimatorParameterType::Bool);
    return i >= 0 && _values[i].B;
}
float Animator::GetFloat(std::string_view name) const {
    const int i = Parameter(name, AnimatorParameterType::Float);
    return i >= 0 ? _values[i].F : 0.0f;
}
int Animator::GetInteger(std::string_view name) const {
    const int i = Parameter(name, AnimatorParameterType::Int);
    return i >= 0 ? _values[i].I : 0;
}

void Animator::Play(std::string_view state, int layer, float normalizedTime) {
    if (!Ready()) return;
    const auto& layers = _built->Layers();
    // A negative layer means the first one that has the state. If none has it, layer stays
    // negative and the warning below is given.
    if (layer < 0) {
        for (size_t i = 0; i < layers.size() && layer < 0; ++i) {
            if (layers[i].FindState(state) >= 0) layer = static_cast<int>(i);
        }
    }
    const int index = layer >= 0 && layer < LayerCount() ? layers[layer].FindState(state) : -1;
    if (index < 0) {
        WarnOnce("Animator cannot play state '" + std::string(state) + "' on layer " + std::to_string(layer));
        return;
    }
    // Playing the state that already runs starts it again at the given time.
    Enter(layer, index, normalizedTime);
}

int Animator::LayerCount() const {
    return Ready() ? static_cast<int>(_layers.size()) : 0;
}

int Animator::GetLayerIndex(std::string_view name) const {
    return Ready() ? _built->FindLayer(name) : -1;
}

float Animator::GetLayerWeight(int layer) const {
    return layer >= 0 && layer < LayerCount() ? _layers[layer].Weight : 0.0f;
}

// The weight of layer 0 is stored but has no effect on the pose, as ApplyPoses gives that layer
// full weight.
void Animator::SetLayerWeight(int layer, float weight) {
    if (layer >= 0 && layer < LayerCount()) _layers[layer].Weight = Math::Clamp01(weight);
}

AnimatorStateInfo Animator::GetCurrentStateInfo(int layer) const {
    if (layer < 0 || layer >= LayerCount()) return {};
    const LayerRun& run = _layers[layer];
    return {&_built->Layers()[layer].States[run.State], run.Time};
}

bool Animator::Holds(const AnimatorCondition& condition) const {
    const Value& value = _values[condition.Parameter];
    const bool integer = _built->Parameters()[condition.Parameter].Type == AnimatorParameterType::Int;
    const float number = integer ? static_cast<float>(value.I) : value.F;
    switch (condition.Mode) {
        case AnimatorConditionMode::If:
            return value.B;
        case AnimatorConditionMode::IfNot:
            return !value.B;
        case AnimatorConditionMode::Greater:
            return number > condition.Threshold;
        case AnimatorConditionMode::Less:
            return number < condition.Threshold;
        case AnimatorConditionMode::Equals:
            // Rounded, not cut off: a threshold stored as 2.9999 means 3, where a plain cast would
            // give 2.
            return value.I == static_cast<int>(std::lround(condition.Threshold));
        case AnimatorConditionMode::NotEqual:
            return value.I != static_cast<int>(std::lround(condition.Threshold));
    }
    return false;
}

bool Animator::Passes(const AnimatorTransition& transition, const AnimatorLayer& layer, const LayerRun& run,
                      float before) const {
    // A negative From marks a transition from any state. Without this check it would enter its own
    // target again every frame while its conditions hold.
    if (transition.From < 0 && transition.To == run.State && !transition.CanTransitionToSelf) return false;
    if (transition.HasExitTime) {
        // A looping state offers its exit time once per pass; a single pass from then on.
        const bool loop = layer.States[run.State].Loop;
        // With an exit time of 0.75, going from 1.7 to 1.8 takes the floor from 0 (0.95) to 1
        // (1.05), so it is reached; from 1.8 to 1.9 both floors are 1 and it is not.
        const bool reached =
            loop ? std::floor(before - transition.ExitTime) < std::floor(run.Time - transition.ExitTime)
                 : run.Time >= transition.ExitTime;
        if (!reached) return false;
    }
    // An empty list passes, so an exit time alone is enough to leave a state.
    return std::all_of(transition.Conditions.begin(), transition.Conditions.end(),
                       [this](const AnimatorCondition& c) { return Holds(c); });
}

// The first match wins, so list order is priority, and transitions from any state come before the
// state's own exits.
const AnimatorTransition* Animator::FindTransition(const AnimatorLayer& layer, const LayerRun& run,
                                                   float before) const {
    for (const AnimatorTransition& transition : layer.AnyStateTransitions) {
        if (Passes(transition, layer, run, before)) return &transition;
    }
    for (const size_t exit : layer.States[run.State].Exits) {
        const AnimatorTransition& transition = layer.Transitions[exit];
        if (Passes(transition, layer, run, before)) return &transition;
    }
    return nullptr;
}

// Only records the new state. The hooks run later through EnterPending, and clearing Settled makes
// the layer look for transitions from the new state.
void Animator::Enter(int layer, int state, float normalizedTime) {
    LayerRun& run = _layers[layer];
    run.State = state;
    run.Time = normalizedTime;
    run.EnterPending = true;
    run.Settled = false;
}

void Animator::RunEnterHooks(int layer) {
    // Cleared before the hooks run, so finding it set afterwards means that a hook has entered
    // another state.
    _layers[layer].EnterPending = false;
    const AnimatorState& state = _built->Layers()[layer].States[_layers[layer].State];
    const AnimatorStateInfo info = GetCurrentStateInfo(layer);
    for (const AnimatorHookEntry& entry : state.Hooks) {
        try {
            entry.Hook->OnStateEnter(*this, info, layer);
        } catch (const std::exception& error) {
            // A failing hook is logged and the remaining hooks still run.
            Log::Error("Exception in " + entry.Type + ".OnStateEnter on '" + GetName() +
                       "': " + error.what());
        }
        // A hook may have replaced the controller or played another state.
        if (_built != Controller.get() || _layers[layer].EnterPending) return;
    }
}

void Animator::Advance(float deltaTime, bool posesDrawn) {
    if (!Ready()) return;
    const auto& layers = _built->Layers();
    for (size_t i = 0; i < _layers.size() && _built == Controller.get(); ++i) {
        const int layer = static_cast<int>(i);
        if (_layers[i].EnterPending) RunEnterHooks(layer);
        if (_built != Controller.get()) return;
        LayerRun& run = _layers[i];
        const AnimatorState& state = layers[i].States[run.State];
        const float before = run.Time;
        // Time counts passes through the state, not seconds: with a duration of 2 s and both
        // speeds 1, a frame of 0.02 s adds 0.01. A state without duration gains a whole pass per
        // frame, which also avoids a division by zero.
        run.Time += state.Duration > 0.0f ? deltaTime * Speed * state.Speed / state.Duration : 1.0f;
        // A settled layer keeps its time running but skips the search, as no transition can open
        // until a value changes or a state is entered.
        if (run.Settled) continue;
        if (const AnimatorTransition* transition = FindTransition(layers[i], run, before)) {
            for (const AnimatorCondition& condition : transition->Conditions) {
                if (_built->Parameters()[condition.Parameter].Type == AnimatorParameterType::Trigger) {
                    // Taking a transition uses up its triggers. Values are shared, so a higher
                    // layer waiting on the same trigger no longer sees it in this pass.
                    Change(_values[condition.Parameter].B, false);
                }
            }
            Enter(layer, transition->To, 0.0f);
            // Runs the hooks in the same frame as the transition. If a hook plays yet another
            // state, that state's hooks wait for the next Advance.
            RunEnterHooks(layer);
        } else {
            // A state that can leave by time alone must be checked every frame, so it does not
            // settle.
            run.Settled = !state.ExitsOnTime;
        }
    }
    if (_built == Controller.get()) ApplyPoses(posesDrawn);
}

// Layers are applied in order, each blended over what the ones below it have written; layers with
// zero weight are skipped.
void Animator::ApplyPoses(bool posesDrawn) {
    const auto& layers = _built->Layers();
    for (size_t i = 0; i < _layers.size(); ++i) {
        const float weight = i == 0 ? 1.0f : _layers[i].Weight;
        if (weight <= 0.0f) continue;
        const AnimatorState& state = layers[i].States[_layers[i].State];
        const float time = _layers[i].Time;
        // At time 2.3 a looping state shows 0.3 of its pass, while a single one holds its end at
        // 1.
        const float local = state.Loop ? time - std::floor(time) : Math::Clamp01(time);
        for (const PoseTrack& track : state.Poses) {
            // Without a picture, targets that are more than drawn still move, since other code may
            // depend on where they are.
            if (posesDrawn || !_onlyDrawn[track.Slot]) ApplyTrack(track, local, weight);
        }
    }
}

void Animator::ApplyTrack(const PoseTrack& track, float time, float weight) {
    Transform* target = _targets[track.Slot].Get();
    if (!target) return;
    if (!track.PositionKeys.empty()) {
        const Vector3 pose =
            Sample(track.PositionKeys, time, [](Vector3 a, Vector3 b, float t) { return a + (b - a) * t; });
        // A partial weight moves from the current position towards the pose: from 0 towards 4 at
        // weight 0.25 gives 1. Rotation below works the same way.
        target->SetLocalPosition(weight >= 1.0f ? pose : Math::Lerp(target->LocalPosition(), pose, weight));
    }
    if (!track.RotationKeys.empty()) {
        const Quaternion pose = Sample(track.RotationKeys, time, Math::Slerp);
        target->SetLocalRotation(weight >= 1.0f ? pose : Math::Slerp(target->LocalRotation(), pose, weight));
    }
}

}  // namespace engine
