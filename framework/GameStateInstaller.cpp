/*
 * Assembles the game's states at start-up and wires them to the events that drive them. Each state
 * component in the scene yields one state, which is added to a new state machine and subscribed to
 * its enter and exit events and to the bootstrap's start and end events. States are joined after
 * that, and the launch list and the machine are then handed to the bootstrap, whose instance must
 * already exist.
 */
#include "framework/GameStateInstaller.h"

#include "engine/core/Engine.h"
#include "framework/Bootstrap.h"
#include "framework/GameStateComponent.h"

namespace Veltrum {

namespace {
std::shared_ptr<GameState> StateOf(
    const std::vector<std::pair<GameStateID, std::shared_ptr<GameState>>>& states, GameStateID id) {
    for (const auto& [key, state] : states) {
        if (key == id) return state;
    }
    throw MissingKeyError("no state " + ToString(id));
}

std::vector<GameState*> StatesFor(const GameStateMachine& fsm, const std::vector<GameStateID>& ids) {
    std::vector<GameState*> states;
    // The raw pointers own nothing; the states live through shared pointers such as the one each
    // component keeps.
    for (GameStateID id : ids) states.push_back(fsm.GetState(id).get());
    return states;
}
}  // namespace

void GameStateInstaller::Process() {
    // Without useArray the list holds a single id: firstGameState = Menu gives {Menu}, and
    // gameStatesOrder is ignored.
    const std::vector<GameStateID> launch =
        useArray ? gameStatesOrder : std::vector<GameStateID>{firstGameState};
    const std::vector<GameStateComponent*> components =
        engine::Engine::Current().FindObjectsOfType<GameStateComponent>();
    std::vector<std::pair<GameStateID, std::shared_ptr<GameState>>> states;
    for (GameStateComponent* component : components) {
        // Checked before the state is built, so a repeated id ends the step before there is a
        // machine or any listener.
        for (const auto& [key, existing] : states) {
            if (key == component->ID())
                throw DuplicateKeyError("two game states with the id " + ToString(key));
        }
        states.emplace_back(component->ID(), component->CreateState());
    }
    InitializeFSM(components, states);
    // Needs the machine filled first, since a component may join a state whose own component comes
    // later in the list.
    HandleSharedStates(components);
    Bootstrap& bootstrap = *Bootstrap::Instance();
    bootstrap.launchStates = launch;
    bootstrap.fsm = fsm;
}

void GameStateInstaller::InitializeFSM(
    const std::vector<GameStateComponent*>& components,
    const std::vector<std::pair<GameStateID, std::shared_ptr<GameState>>>& states) {
    fsm = std::make_shared<GameStateMachine>();
    Bootstrap& bootstrap = *Bootstrap::Instance();
    for (const GameStateComponent* component : components) {
        const std::shared_ptr<GameState> state = StateOf(states, component->ID());
        fsm->AddState(component->ID(), state);
        // Listeners hold weak pointers so that the machine's and the bootstrap's events do not
        // keep a state alive.
        const std::weak_ptr<GameState> weak = state;
        fsm->OnStateEnter.AddListener([weak](GameStateID id) {
            if (const auto s = weak.lock()) s->EnterState(id);
        });
        fsm->OnStateExit.AddListener([weak](GameStateID id) {
            if (const auto s = weak.lock()) s->ExitState(id);
        });
        bootstrap.GameStartEvent.AddListener([weak] {
            if (const auto s = weak.lock()) s->GameStart();
        });
        bootstrap.GameEndEvent.AddListener([weak] {
            if (const auto s = weak.lock()) s->GameEnd();
        });
    }
}

void GameStateInstaller::HandleSharedStates(const std::vector<GameStateComponent*>& components) {
    for (const GameStateComponent* component : components) {
        if (!component->UseAdditionalStates()) continue;
        const std::shared_ptr<GameState>& state = fsm->GetState(component->ID());
        // Joining is one level deep: if Game joins Died and Died joins Menu, Game runs Died's own
        // systems but not Menu's.
        state->JoinStates(StatesFor(*fsm, component->AdditionalStatesInTheBegining()),
                          StatesFor(*fsm, component->AdditionalStatesInTheEnd()));
    }
}

}  // namespace Veltrum
