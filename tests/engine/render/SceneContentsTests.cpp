/*
 * Checks that collecting a scene for drawing yields just the components that are enabled on active
 * objects, with meshes in the order they were enabled and one environment as the air. No window is
 * needed: the tests build objects in a TestWorld, switch, deactivate or destroy them, and compare
 * the collected pointers with those they kept. Collect takes no world, so what it finds comes from
 * state outside SceneContents, and the tests collect anew after each change before they look.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/graphics/Environment.h"
#include "engine/graphics/Light.h"
#include "engine/graphics/MeshRenderer.h"
#include "engine/graphics/ParticleSystem.h"
#include "engine/graphics/SpriteRenderer.h"
#include "engine/render/SceneContents.h"
#include "tests/support/TestWorld.h"

namespace engine {
namespace {

// A crate with a renderer, under a parent object, beside a light and a particle system.
struct Stage {
    // Members are initialised in the order they are declared and each initialiser uses earlier
    // ones, so world must stay first and parent before crate.
    TestWorld world;
    GameObject* parent = world.CreateObject("Parent");
    GameObject* crate = world.CreateObject("Crate", parent->GetTransform());
    MeshRenderer* renderer = crate->AddComponent<MeshRenderer>();
    Light* lamp = crate->AddComponent<Light>();
    ParticleSystem* sparks = crate->AddComponent<ParticleSystem>();
    SpriteRenderer* sprite = crate->AddComponent<SpriteRenderer>();
};

template <class T>
bool Holds(const std::vector<const T*>& list, const T* item) {
    // Exactly one match is asked for, so an item listed twice does not count as held.
    return std::count(list.begin(), list.end(), item) == 1;
}

// One change to a fresh Stage and whether its four components are to be listed afterwards. The
// name becomes part of the test's name, so it must be unique and hold only letters, digits or
// underscores.
struct ListCase {
    std::string name;
    std::function<void(Stage&)> change;
    bool listed;
};

class ContentsFollow : public ::testing::TestWithParam<ListCase> {};

TEST_P(ContentsFollow, WhatIsEnabledOnActiveObjects) {
    Stage stage;
    // The change is complete before anything is collected, so only the state it ends in counts.
    // After the destroying cases the stage's component pointers may be stale; from here on they
    // are compared as addresses and not followed.
    GetParam().change(stage);
    SceneContents contents;
    contents.Collect();
    const bool listed = GetParam().listed;
    EXPECT_EQ(Holds(contents.Meshes, static_cast<const MeshRenderer*>(stage.renderer)), listed);
    EXPECT_EQ(Holds(contents.Lights, static_cast<const Light*>(stage.lamp)), listed);
    EXPECT_EQ(Holds(contents.Particles, static_cast<const ParticleSystem*>(stage.sparks)), listed);
    EXPECT_EQ(Holds(contents.Sprites, static_cast<const SpriteRenderer*>(stage.sprite)), listed);
}

// Switches the components and leaves the crate active, so that these cases differ from the ones
// that work through the parent.
void SetAll(Stage& stage, bool enabled) {
    stage.renderer->SetEnabled(enabled);
    stage.lamp->SetEnabled(enabled);
    stage.sparks->SetEnabled(enabled);
    stage.sprite->SetEnabled(enabled);
}

INSTANTIATE_TEST_SUITE_P(
    Changes, ContentsFollow,
    ::testing::Values(ListCase{"Added", [](Stage&) {}, true},
                      ListCase{"Disabled", [](Stage& s) { SetAll(s, false); }, false},
                      ListCase{"EnabledAgain",
                               [](Stage& s) {
                                   // Leaving and joining again before a collection must end with
                                   // each component listed once, neither lost nor doubled.
                                   SetAll(s, false);
                                   SetAll(s, true);
                               },
                               true},
                      ListCase{"ParentInactive", [](Stage& s) { s.parent->SetActive(false); }, false},
                      ListCase{"ParentActiveAgain",
                               [](Stage& s) {
                                   s.parent->SetActive(false);
                                   s.parent->SetActive(true);
                               },
                               true},
                      ListCase{"DisabledUnderInactiveParentThenParentBack",
                               [](Stage& s) {
                                   // The components are already out through the parent when they
                                   // are disabled. The parent's return must not bring them back,
                                   // since their own switch is still off.
                                   s.parent->SetActive(false);
                                   SetAll(s, false);
                                   s.parent->SetActive(true);
                               },
                               false},
                      ListCase{"ParentDestroyed", [](Stage& s) { Object::DestroyImmediate(s.parent); },
                               false},
                      ListCase{"DestroyedAtFrameEnd",
                               [](Stage& s) {
                                   Object::Destroy(s.crate);
                                   // Destroy waits for the end of the frame, so a step has to run
                                   // before the crate's components are gone.
                                   s.world.Step();
                               },
                               false}),
    [](const auto& info) { return info.param.name; });

TEST(SceneContents, AddedToAnInactiveObjectIsLeftOutUntilItIsActive) {
    TestWorld world;
    GameObject* crate = world.CreateObject("Crate");
    crate->SetActive(false);
    // The component is never switched itself: activating its object alone must be enough to list
    // it.
    const MeshRenderer* renderer = crate->AddComponent<MeshRenderer>();
    SceneContents contents;
    contents.Collect();
    EXPECT_FALSE(Holds(contents.Meshes, renderer));
    crate->SetActive(true);
    contents.Collect();
    EXPECT_TRUE(Holds(contents.Meshes, renderer));
}

// Leaving leaves a hole that is closed later; what stays keeps the order it was enabled in, also
// across closings (each member must know its new place for its own leaving).
TEST(SceneContents, MeshesStayInTheOrderTheyWereEnabledAcrossLeavings) {
    TestWorld world;
    std::vector<MeshRenderer*> made;
    for (int i = 0; i < 8; ++i) made.push_back(world.CreateObject("Part")->AddComponent<MeshRenderer>());
    // Collects into a new SceneContents on each call and turns the meshes into their indexes in
    // made, so that an order reads as plain numbers. Only addresses are compared, so an entry
    // whose object was destroyed can stay in made.
    const auto listed = [&] {
        SceneContents contents;
        contents.Collect();
        std::vector<int> order;
        for (const MeshRenderer* mesh : contents.Meshes) {
            const auto at = std::find(made.begin(), made.end(), mesh);
            if (at != made.end()) order.push_back(static_cast<int>(at - made.begin()));
        }
        return order;
    };
    // Two holes, at 1 and 4, leave 0 2 3 5 6 7.
    made[1]->SetEnabled(false);
    made[4]->SetEnabled(false);
    EXPECT_EQ(listed(), (std::vector<int>{0, 2, 3, 5, 6, 7}));
    // A mesh enabled again joins at the end, not in its old place: with 6 gone the order is 0 2 3
    // 5 7 1.
    made[1]->SetEnabled(true);
    made[6]->SetEnabled(false);
    EXPECT_EQ(listed(), (std::vector<int>{0, 2, 3, 5, 7, 1}));
    // Only 7 and 1 are left after the loop; 4 joins behind them and 7 leaves from the front, which
    // gives 1 4.
    for (const int i : {0, 2, 3, 5}) made[static_cast<size_t>(i)]->SetEnabled(false);
    made[4]->SetEnabled(true);
    made[7]->SetEnabled(false);
    EXPECT_EQ(listed(), (std::vector<int>{1, 4}));
    // Destroying the object must take its mesh out just as disabling does.
    Object::DestroyImmediate(made[1]->GetGameObject());
    EXPECT_EQ(listed(), (std::vector<int>{4}));
}

TEST(SceneContents, TheAirIsTheFirstEnabledEnvironment) {
    TestWorld world;
    auto* first = world.CreateObject("First")->AddComponent<Environment>();
    auto* second = world.CreateObject("Second")->AddComponent<Environment>();
    // One SceneContents serves all three collections, so Air has to be set anew each time, back to
    // null as well once no environment is left.
    SceneContents contents;
    contents.Collect();
    EXPECT_EQ(contents.Air, first);
    first->SetEnabled(false);
    contents.Collect();
    EXPECT_EQ(contents.Air, second);
    // The second environment leaves through its object, not its own switch; both ways must count.
    second->GetGameObject()->SetActive(false);
    contents.Collect();
    EXPECT_EQ(contents.Air, nullptr);
}

}  // namespace
}  // namespace engine
