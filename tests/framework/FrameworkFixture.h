/*
 * Shared ground for the framework tests: systems that write their callbacks into a journal, an
 * installer that offers player data, and a fixture that builds a framework root. SetUp leaves that
 * root inactive, so AddState and AddSystem can fill it without starting anything. Launch then
 * activates it and runs one frame, so whatever should take part in the start must be added before.
 */
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/Bootstrap.h"
#include "framework/FrameworkRegistration.h"
#include "framework/GameStateComponent.h"
#include "framework/GameStateInstaller.h"
#include "framework/GameSystemRegistration.h"
#include "framework/Installer.h"
#include "framework/UIManager.h"
#include "tests/support/TestWorld.h"

namespace Veltrum::testing {

// Being inline, it is one list for all source files that include this header. The fixture clears
// it before each test, and tests may clear it again to look at a later stretch alone.
inline std::vector<std::string> journal;

// Notes every framework callback it receives as "<object>.<callback>". Systems are kept by
// concrete class, so each state of a test uses its own kind.
class NotingSystem : public GameSystem {
public:
    void OnGameStart() override { Note("OnGameStart"); }
    void OnStateEnter() override { Note("OnStateEnter"); }
    void OnInit() override { Note("OnInit"); }
    void OnUpdate() override { Note("OnUpdate"); }
    void OnStateExit() override { Note("OnStateExit"); }

    PlayerData* Player() const { return player; }
    GameData* Game() const { return game; }
    const GameConfig* Config() const { return config; }

protected:
    // The object's name becomes the prefix, so a system added as "menu" writes "menu.OnInit".
    void Note(const char* callback) const { journal.push_back(GetName() + "." + callback); }
};

// The number has no effect on behaviour. It only makes separate classes, so that one test can use
// several noting systems without two of the same type.
template <int Kind>
class Noting : public NotingSystem {};
using MenuSystem = Noting<0>;
using MatchSystem = Noting<1>;
using DiedSystem = Noting<2>;

// Implements only the per-frame update.
class UpdateOnlySystem : public GameSystem {
public:
    void OnUpdate() override { journal.push_back(GetName() + ".OnUpdate"); }
};

// Offers player data the way the storage-backed installer does, without storage.
class TestPlayerDataInstaller : public Installer {
public:
    int Order() const override { return 2; }
    // Hands out a pointer to its own member, so this component must live as long as anything that
    // was given the data. A bootstrap instance has to exist by then.
    void Process() override { Bootstrap::Instance()->itemsToInject.push_back({&data, false}); }
    PlayerData data;
};

// Runs before each fixture test, so the same names are registered repeatedly in the one shared
// registry. These names also appear in error messages and in SystemNames().
inline void RegisterTestTypes() {
    engine::Registry& registry = engine::Registry::Instance();
    RegisterFrameworkComponents(registry);
    RegisterGameSystem<MenuSystem>(registry, "MenuSystem");
    RegisterGameSystem<MatchSystem>(registry, "MatchSystem");
    RegisterGameSystem<DiedSystem>(registry, "DiedSystem");
    RegisterGameSystem<UpdateOnlySystem>(registry, "UpdateOnlySystem");
    registry.Component<TestPlayerDataInstaller>("TestPlayerDataInstaller");
}

// A framework root: bootstrap, screen manager, state installer and player data below one object.
class FrameworkTest : public ::testing::Test {
protected:
    void SetUp() override {
        journal.clear();
        RegisterTestTypes();
        root = world.CreateObject("Framework");
        // Must come before the components are added. On an active object the bootstrap would wake
        // at once, before a test could add its states.
        root->SetActive(false);
        bootstrap = root->AddComponent<Bootstrap>();
        root->AddComponent<UIManager>();
        stateInstaller = root->AddComponent<GameStateInstaller>();
        playerInstaller = root->AddComponent<TestPlayerDataInstaller>();
    }

    // Adds a state object below the root, named after its id. The id can be set after the
    // component is added because the inactive root keeps it from waking.
    GameStateComponent* AddState(GameStateID id) {
        GameStateComponent* state =
            world.CreateObject(ToString(id), root->GetTransform())->AddComponent<GameStateComponent>();
        state->id = id;
        return state;
    }

    // Adds a system on its own object below the state. Without a template argument it is a
    // MenuSystem, so a second system in the same test needs another type, or the start is refused.
    template <class T = MenuSystem>
    T* AddSystem(GameStateComponent* state, const std::string& name) {
        return world.CreateObject(name, state->GetTransform())->AddComponent<T>();
    }

    // Enters the given states in turn, and the last one stays current. The single step covers the
    // start callbacks, while OnUpdate first appears in the step after it.
    void Launch(std::vector<GameStateID> states) {
        stateInstaller->useArray = true;
        stateInstaller->gameStatesOrder = std::move(states);
        root->SetActive(true);
        world.Step();
    }

    engine::TestWorld world;
    // These pointers refer to objects that belong to `world`, and a test that destroys one must
    // not use its pointer afterwards.
    engine::GameObject* root = nullptr;
    Bootstrap* bootstrap = nullptr;
    GameStateInstaller* stateInstaller = nullptr;
    TestPlayerDataInstaller* playerInstaller = nullptr;
};

}  // namespace Veltrum::testing
