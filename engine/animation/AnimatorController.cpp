/*
 * Builds a controller from JSON in one pass and hands it out as const. Names turn into indices
 * along the way, which fixes the reading order: parameters before layers, because conditions store
 * parameter indices, and a layer's states before its transitions, because those store state
 * indices. Once both are read, each state gets a list of its own exits. The first bad entry stops
 * the load with a ContentError, and each nesting level puts its own name in front of the message
 * as the error passes through, so the half-built controller is dropped and never returned.
 */
#include "engine/animation/AnimatorController.h"

#include <algorithm>
#include <fstream>
#include <sstream>

#include "engine/core/ContentError.h"
#include "engine/core/JsonText.h"
#include "engine/core/Math.h"
#include "engine/core/ValueTraits.h"

namespace engine {
namespace {

// Returns a reference into the given JSON, so the result must not outlive it. The lookup runs only
// once the key is known to exist.
const Json& Member(const Json& json, const char* name) {
    if (!json.is_object() || !json.contains(name))
        throw ContentError(std::string("missing \"") + name + "\"");
    return json[name];
}

// Runs the reader and returns its result, prefixing any error with the place. Nested calls stack
// up: a negative duration ends as "<path>: layer 'Base': state 'Idle': negative duration".
template <class F>
auto Within(const std::string& where, F&& read) {
    try {
        return read();
    } catch (const ContentError& error) {
        throw ContentError(where + ": " + error.what());
    } catch (const Json::exception& error) {
        // JSON library errors become ContentError here, so outer levels and callers have one type
        // to handle.
        throw ContentError(where + ": " + error.what());
    }
}

// The fallback covers an absent key only; a key that is present always goes through ReadFloat.
float FloatOr(const Json& json, const char* name, float fallback) {
    return json.contains(name) ? detail::ReadFloat(json[name]) : fallback;
}

AnimatorParameterType ReadParameterType(const std::string& text) {
    if (text == "float") return AnimatorParameterType::Float;
    if (text == "int") return AnimatorParameterType::Int;
    if (text == "bool") return AnimatorParameterType::Bool;
    if (text == "trigger") return AnimatorParameterType::Trigger;
    throw ContentError("unknown parameter type '" + text + "' (float, int, bool or trigger)");
}

AnimatorConditionMode ReadMode(const std::string& text) {
    static const std::pair<const char*, AnimatorConditionMode> MODES[] = {
        {"If", AnimatorConditionMode::If},           {"IfNot", AnimatorConditionMode::IfNot},
        {"Greater", AnimatorConditionMode::Greater}, {"Less", AnimatorConditionMode::Less},
        {"Equals", AnimatorConditionMode::Equals},   {"NotEqual", AnimatorConditionMode::NotEqual}};
    for (const auto& [name, mode] : MODES) {
        if (text == name) return mode;
    }
    throw ContentError("unknown condition mode '" + text + "'");
}

// Yes/no modes need a bool or trigger, ordering needs a number, and equality is for ints only:
// "Equals" on a float parameter gives false, which ReadCondition turns into an error.
bool ModeFits(AnimatorConditionMode mode, AnimatorParameterType type) {
    switch (mode) {
        case AnimatorConditionMode::If:
        case AnimatorConditionMode::IfNot:
            return type == AnimatorParameterType::Bool || type == AnimatorParameterType::Trigger;
        case AnimatorConditionMode::Greater:
        case AnimatorConditionMode::Less:
            return type == AnimatorParameterType::Float || type == AnimatorParameterType::Int;
        case AnimatorConditionMode::Equals:
        case AnimatorConditionMode::NotEqual:
            return type == AnimatorParameterType::Int;
    }
    return false;
}

// Called once per channel for each key. A key without the channel adds nothing, so a track's
// position and rotation lists can differ in length.
template <class V, class Read>
void SortedKeys(std::vector<PoseKey<V>>& keys, const Json& key, const char* name, Read&& read) {
    if (!key.contains(name)) return;
    // Normalized time is held to 0..1, so a key at 1.5 is stored at 1.
    keys.push_back({Math::Clamp01(detail::ReadFloat(Member(key, "time"))), read(key[name])});
    // Stable, so keys with equal times keep their file order: times 0.5, 0, 0.5 become 0, then the
    // first 0.5, then the second.
    std::stable_sort(keys.begin(), keys.end(), [](const auto& a, const auto& b) { return a.Time < b.Time; });
}

}  // namespace

std::shared_ptr<const AnimatorController> AnimatorController::Load(const std::filesystem::path& path,
                                                                   const AssetResolver& assets) {
    std::ifstream file(path, std::ios::binary);
    if (!file) throw ContentError(path.string() + ": cannot open the animator controller");
    std::ostringstream text;
    text << file.rdbuf();
    Json json;
    try {
        // Parsed outside Within so that syntax errors get their own "invalid JSON" wording, apart
        // from errors in the content.
        json = JsonText::Parse(text.str());
    } catch (const ContentError& error) {
        throw ContentError(path.string() + ": invalid JSON: " + error.what());
    }
    // The id uses generic_string, which writes forward slashes on every platform, while messages
    // show the native path.
    return Within(path.string(), [&] { return Parse("animator:" + path.generic_string(), json, assets); });
}

std::shared_ptr<const AnimatorController> AnimatorController::Parse(std::string id, const Json& json,
                                                                    const AssetResolver& assets) {
    auto controller = std::make_shared<AnimatorController>(std::move(id));
    if (json.contains("parameters")) controller->ReadParameters(json["parameters"]);
    const Json& layers = Member(json, "layers");
    if (!layers.is_array() || layers.empty()) throw ContentError("\"layers\" must be a non-empty list");
    for (const Json& layer : layers) controller->_layers.push_back(controller->ReadLayer(layer, assets));
    return controller;
}

// While parameters are still being read this sees only the ones already stored, which the
// duplicate check in ReadParameters relies on.
int AnimatorController::FindParameter(std::string_view name) const {
    for (size_t i = 0; i < _parameters.size(); ++i) {
        if (_parameters[i].Name == name) return static_cast<int>(i);
    }
    return -1;
}

int AnimatorController::FindLayer(std::string_view name) const {
    for (size_t i = 0; i < _layers.size(); ++i) {
        if (_layers[i].Name == name) return static_cast<int>(i);
    }
    return -1;
}

void AnimatorController::ReadParameters(const Json& json) {
    for (const Json& entry : json) {
        AnimatorParameter parameter;
        parameter.Name = detail::ReadString(Member(entry, "name"));
        Within("parameter '" + parameter.Name + "'", [&] {
            if (FindParameter(parameter.Name) >= 0) throw ContentError("defined twice");
            parameter.Type = ReadParameterType(detail::ReadString(Member(entry, "type")));
            // A trigger matches none of the branches below, so a default given for one has no
            // effect.
            if (entry.contains("default")) {
                const Json& value = entry["default"];
                if (parameter.Type == AnimatorParameterType::Float)
                    parameter.DefaultFloat = detail::ReadFloat(value);
                if (parameter.Type == AnimatorParameterType::Int)
                    parameter.DefaultInt = static_cast<int>(detail::ReadInteger(value));
                if (parameter.Type == AnimatorParameterType::Bool)
                    parameter.DefaultBool = detail::ReadBool(value);
            }
            return 0;
        });
        // Added only after the checks, so a parameter never finds itself as a duplicate. Its
        // position here is the index conditions keep.
        _parameters.push_back(std::move(parameter));
    }
}

AnimatorLayer AnimatorController::ReadLayer(const Json& json, const AssetResolver& assets) {
    AnimatorLayer layer;
    layer.Name = detail::ReadString(Member(json, "name"));
    return Within("layer '" + layer.Name + "'", [&] {
        layer.DefaultWeight = Math::Clamp01(FloatOr(json, "weight", 1.0f));
        const Json& states = Member(json, "states");
        if (!states.is_array() || states.empty()) throw ContentError("\"states\" must be a non-empty list");
        for (const Json& state : states) {
            AnimatorState read = ReadState(state, assets);
            // Unique names let transitions and the default state refer to exactly one state.
            if (layer.FindState(read.Name) >= 0)
                throw ContentError("state '" + read.Name + "' defined twice");
            layer.States.push_back(std::move(read));
        }
        // Without this key DefaultState stays 0, the first state listed.
        if (json.contains("defaultState")) {
            layer.DefaultState = layer.FindState(detail::ReadString(json["defaultState"]));
            if (layer.DefaultState < 0)
                throw ContentError("no default state '" + json["defaultState"].dump() + "'");
        }
        if (json.contains("transitions")) {
            for (const Json& entry : json["transitions"]) {
                // A negative From marks an any-state transition. Both lists keep file order.
                AnimatorTransition transition = ReadTransition(entry, layer);
                (transition.From < 0 ? layer.AnyStateTransitions : layer.Transitions)
                    .push_back(std::move(transition));
            }
        }
        // Has to come last: it stores positions in the finished Transitions list, and later
        // changes to that list would make them stale.
        IndexExits(layer);
        return layer;
    });
}

// For Idle->Run, Run->Idle and Idle->Fire, where only the last has an exit time, Idle gets Exits
// {0, 2} with ExitsOnTime true, and Run gets {1} with false.
void AnimatorController::IndexExits(AnimatorLayer& layer) {
    bool anyOnTime = false;
    for (const AnimatorTransition& transition : layer.AnyStateTransitions)
        anyOnTime |= transition.HasExitTime;
    // An any-state exit time counts for every state. This assignment must precede the loop below,
    // which only adds to the flag.
    for (AnimatorState& state : layer.States) state.ExitsOnTime = anyOnTime;
    for (size_t i = 0; i < layer.Transitions.size(); ++i) {
        const AnimatorTransition& transition = layer.Transitions[i];
        // From is a valid index here, since ReadLayer puts negative ones in the other list.
        AnimatorState& from = layer.States[static_cast<size_t>(transition.From)];
        from.Exits.push_back(i);
        from.ExitsOnTime |= transition.HasExitTime;
    }
}

AnimatorState AnimatorController::ReadState(const Json& json, const AssetResolver& assets) {
    AnimatorState state;
    state.Name = detail::ReadString(Member(json, "name"));
    return Within("state '" + state.Name + "'", [&] {
        // ReadTransition takes this name as the any-state marker before looking up states, so a
        // real state called that could never be a transition's source.
        if (state.Name == ANY_STATE_NAME)
            throw ContentError("the name is reserved for any-state transitions");
        state.Duration = FloatOr(json, "duration", 1.0f);
        // Zero passes, so code dividing by the duration has to allow for it.
        if (state.Duration < 0.0f) throw ContentError("negative duration");
        state.Speed = FloatOr(json, "speed", 1.0f);
        state.Loop = json.contains("loop") && detail::ReadBool(json["loop"]);
        if (json.contains("poses")) {
            for (const Json& track : json["poses"]) state.Poses.push_back(ReadTrack(track));
        }
        if (json.contains("hooks")) {
            for (const Json& hook : json["hooks"]) {
                const std::string type = detail::ReadString(Member(hook, "type"));
                // The hook's whole JSON object is handed over, so type-specific fields sit beside
                // "type".
                state.Hooks.push_back({type, StateHooks::Create(type, hook, assets)});
            }
        }
        return state;
    });
}

PoseTrack AnimatorController::ReadTrack(const Json& json) {
    PoseTrack track;
    track.Path = json.contains("path") ? detail::ReadString(json["path"]) : "";
    // The counter runs across all layers and states: two states with 2 and 3 tracks get slots 0-1
    // and 2-4, and PoseSlotCount is 5.
    track.Slot = _poseSlots++;
    for (const Json& key : Member(json, "keys")) {
        SortedKeys(track.PositionKeys, key, "position", [](const Json& value) {
            Vector3 position;
            detail::ReadVector(value, &position.x, 3, 3);
            return position;
        });
        SortedKeys(track.RotationKeys, key, "rotation", detail::ReadQuaternion);
    }
    return track;
}

AnimatorTransition AnimatorController::ReadTransition(const Json& json, const AnimatorLayer& layer) const {
    const std::string from = detail::ReadString(Member(json, "from"));
    const std::string to = detail::ReadString(Member(json, "to"));
    return Within("transition " + from + " -> " + to, [&] {
        AnimatorTransition transition;
        transition.From = from == ANY_STATE_NAME ? -1 : layer.FindState(from);
        // -1 alone is ambiguous, as it means both any state and not found, so the name is compared
        // again.
        if (from != ANY_STATE_NAME && transition.From < 0) throw ContentError("no state '" + from + "'");
        transition.To = layer.FindState(to);
        if (transition.To < 0) throw ContentError("no state '" + to + "'");
        if (json.contains("exitTime")) {
            // The key's presence sets the flag, so an exit time of 0 still counts as one.
            transition.HasExitTime = true;
            transition.ExitTime = detail::ReadFloat(json["exitTime"]);
        }
        transition.CanTransitionToSelf =
            json.contains("canTransitionToSelf") && detail::ReadBool(json["canTransitionToSelf"]);
        if (json.contains("conditions")) {
            for (const Json& condition : json["conditions"])
                transition.Conditions.push_back(ReadCondition(condition));
        }
        // Either one is enough; with neither, nothing would hold the transition back.
        if (transition.Conditions.empty() && !transition.HasExitTime) {
            throw ContentError("needs conditions or an exit time");
        }
        return transition;
    });
}

AnimatorCondition AnimatorController::ReadCondition(const Json& json) const {
    const std::string name = detail::ReadString(Member(json, "parameter"));
    AnimatorCondition condition;
    // Resolved to an index now, so parameters must already be loaded.
    condition.Parameter = FindParameter(name);
    if (condition.Parameter < 0) throw ContentError("no parameter '" + name + "'");
    condition.Mode = ReadMode(detail::ReadString(Member(json, "mode")));
    if (!ModeFits(condition.Mode, _parameters[condition.Parameter].Type)) {
        throw ContentError("condition " + json["mode"].get<std::string>() + " does not fit parameter '" +
                           name + "'");
    }
    condition.Threshold = FloatOr(json, "threshold", 0.0f);
    return condition;
}

}  // namespace engine
