#pragma once

#include <string>
#include <utility>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Format.h"
#include "framework/LogExtensions.h"
#include "framework/MissingKeyError.h"

namespace Veltrum {

// A finite-state machine over keys and states. `ToString(TKey)` must be visible for the key type.
template <class TKey, class TState>
class FSMProcessor {
public:
    engine::Event<TKey> OnStateEnter;
    engine::Event<TKey> OnStateExit;

    TKey CurrentStateKey() const { return _currentStateKey; }
    // None (an empty state) before the first change.
    const TState& CurrentState() const { return _currentState; }

    // A key that is already present keeps the state stored first.
    void AddState(TKey key, TState state) {
        if (Find(key)) return;
        states.emplace_back(key, std::move(state));
    }

    const TState& GetState(TKey key) const {
        if (const TState* state = Find(key)) return *state;
        throw MissingKeyError("no state " + ToString(key) + " in the state machine");
    }

    std::vector<TState> GetAllStates() const {
        std::vector<TState> all;
        for (const auto& [key, state] : states) all.push_back(state);
        return all;
    }

    void ChangeState(TKey key) {
        // Whether a state has been entered is kept apart from its value: a state may well be 0.
        if (_hasState) OnStateExit.Raise(_currentStateKey);
        if constexpr (LogExtensions::Writes())
            LogExtensions::Log(engine::Format("State changed to <color=orange>{0}</color>", ToString(key)));
        _currentState = GetState(key);
        _currentStateKey = key;
        _hasState = true;
        OnStateEnter.Raise(key);
    }

private:
    const TState* Find(TKey key) const {
        for (const auto& [stored, state] : states) {
            if (stored == key) return &state;
        }
        return nullptr;
    }

    std::vector<std::pair<TKey, TState>> states;
    TKey _currentStateKey{};
    TState _currentState{};
    bool _hasState = false;
};

}  // namespace Veltrum
