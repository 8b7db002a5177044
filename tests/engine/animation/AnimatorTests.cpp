/*
 * Drives animator controllers through whole world steps and checks which state they are in, which
 * hooks ran and where the keyed child objects ended up. The fixture builds a small rifle hierarchy
 * and loads the rifle controller from content; tests of a single rule replace it with a controller
 * parsed from inline JSON. Parameters and Play calls are set first and a world step then advances
 * the animator, though Play itself changes the state at once. State entries are noted in a list
 * shared by the tests in this file, so the fixture empties it before each one.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/animation/AnimationSystem.h"
#include "engine/animation/Animator.h"
#include "engine/core/ContentError.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "tests/support/TestWorld.h"

namespace engine {
namespace {

// Stands in for the sound hook: notes "<clip>@<state>" for every state entered.
std::vector<std::string> entered;

// OnStateEnter is const, so the note goes to the shared list rather than into the hook.
class NoteHook : public StateHook {
public:
    explicit NoteHook(std::string clip) : _clip(std::move(clip)) {}
    void OnStateEnter(Animator&, const AnimatorStateInfo& state, int) const override {
        entered.push_back(_clip + "@" + state.Name());
    }

private:
    std::string _clip;
};

// Has to run before a controller that uses PlaySound is parsed, because Parse rejects a hook type
// it does not know. The factory reads the clip name from the hook's own settings.
void RegisterNoteHook() {
    StateHooks::Register("PlaySound", [](const Json& settings, const AssetResolver&) {
        return std::make_shared<NoteHook>(settings.at("clip").get<std::string>());
    });
}

class AnimatorTest : public ::testing::Test {
protected:
    void SetUp() override {
        entered.clear();
        RegisterNoteHook();
        world.GetEngine().AddModule(std::make_unique<AnimationSystem>());
        // The poses find their targets by path below the animator's object, so the names and
        // nesting Rifle, Arms, Magazine must match the content.
        rifle = world.CreateObject("Rifle");
        arms = world.CreateObject("Arms", rifle->GetTransform());
        world.CreateObject("Magazine", arms->GetTransform());
        animator = rifle->AddComponent<Animator>();
        animator->Controller = AnimatorController::Load("content/animators/rifle.json");
    }

    // Reads the state without advancing anything, so it can be asked both before and after a step.
    bool InState(const char* name, int layer = 0) const {
        return animator->GetCurrentStateInfo(layer).IsName(name);
    }

    TestWorld world;
    GameObject* rifle = nullptr;
    GameObject* arms = nullptr;
    Animator* animator = nullptr;
};

TEST_F(AnimatorTest, StartsInTheDefaultStateAndFollowsBooleans) {
    world.Step();
    EXPECT_TRUE(InState("Idle"));
    animator->SetBool("Walk", true);
    world.Step();
    EXPECT_TRUE(InState("Walk"));
    // Walk stays on while Run is set, so this also shows that Run wins over Walk.
    animator->SetBool("Run", true);
    world.Step();
    EXPECT_TRUE(InState("Run"));
    // Both are cleared before the one step, which must lead straight back to Idle.
    animator->SetBool("Run", false);
    animator->SetBool("Walk", false);
    world.Step();
    EXPECT_TRUE(InState("Idle"));
}

TEST_F(AnimatorTest, EachSightLeadsToAimAndAllOfThemOffLeaveIt) {
    for (const char* sight : {"Aim", "Aim Scope 1", "Aim Scope 4"}) {
        animator->SetBool(sight, true);
        world.Step();
        EXPECT_TRUE(InState("Aim")) << sight;
        // Each sight is switched off again before the next, so each is shown to reach Aim by
        // itself.
        animator->SetBool(sight, false);
        world.Step();
        EXPECT_TRUE(InState("Idle")) << sight;
    }
}

TEST_F(AnimatorTest, PlayedStateRunsToItsExitTimeAndReturns) {
    world.Step();
    animator->Play("Reload Ammo Left", 0);
    EXPECT_TRUE(InState("Reload Ammo Left"));  // at once, so the caller's next check sees it
    world.StepSeconds(1.0f);
    EXPECT_TRUE(InState("Reload Ammo Left"));
    // One second of a 2.1 second state is about 0.476. The tolerance of 0.02 allows for roughly
    // 0.04 seconds of frame rounding.
    EXPECT_NEAR(animator->GetCurrentStateInfo(0).NormalizedTime(), 1.0f / 2.1f, 0.02f);
    EXPECT_NEAR(animator->GetCurrentStateInfo(0).Length(), 2.1f, 1e-5f);
    // Brings the total to 2.2 seconds, just past the state's 2.1 seconds.
    world.StepSeconds(1.2f);
    EXPECT_TRUE(InState("Idle"));
}

TEST_F(AnimatorTest, PlayRestartsFromTheBeginningAndFindsTheLayerItself) {
    animator->Play("Fire");
    world.StepSeconds(0.05f);
    // Layer -1 leaves it to Play to find the layer that has the state. Fire is already under way
    // here, so a time of 0 shows a real restart.
    animator->Play("Fire", -1);
    EXPECT_FLOAT_EQ(animator->GetCurrentStateInfo(0).NormalizedTime(), 0.0f);
    // The third argument is the starting point as a fraction of the state. It is read back before
    // any step, so it must be exact.
    animator->Play("Inspect", 0, 0.5f);
    EXPECT_FLOAT_EQ(animator->GetCurrentStateInfo(0).NormalizedTime(), 0.5f);
}

TEST_F(AnimatorTest, TriggerIsConsumedByTheTransitionThatUsesIt) {
    world.Step();
    animator->SetTrigger("Inspect");
    world.Step();
    EXPECT_TRUE(InState("Inspect"));
    // Long enough for Inspect to finish. A trigger that was still set would send Idle into Inspect
    // again.
    world.StepSeconds(3.3f);
    EXPECT_TRUE(InState("Idle"));  // not re-entered: the trigger was used up
    EXPECT_FALSE(animator->GetCurrentStateInfo(0).IsName("Inspect"));
}

TEST_F(AnimatorTest, TriggerWaitsWhileNoTransitionCanUseItAndCanBeReset) {
    animator->SetBool("Run", true);
    world.Step();
    animator->SetTrigger("Inspect");
    // Run has no way out that uses this trigger, so it stays pending through five steps instead of
    // being dropped.
    world.Step(5);
    EXPECT_TRUE(InState("Run"));
    animator->SetBool("Run", false);
    // Two steps leave room for Run to give way to Idle and for Idle to use the waiting trigger.
    world.Step(2);
    EXPECT_TRUE(InState("Inspect"));

    // Lets the running Inspect finish first, so that the final check can tell a cancelled trigger
    // from an old Inspect.
    world.StepSeconds(3.3f);
    animator->SetTrigger("Inspect");
    // Set and reset with no step between them, so no transition gets to see the trigger.
    animator->ResetTrigger("Inspect");
    world.Step(3);
    EXPECT_TRUE(InState("Idle"));
}

TEST_F(AnimatorTest, EnterHooksRunOnceForEachEntry) {
    world.Step();
    animator->Play("GrenadeThrow");
    EXPECT_TRUE(entered.empty());  // hooks run when the animator advances
    // Three steps in the same state must still give a single note.
    world.Step(3);
    EXPECT_EQ(entered, (std::vector<std::string>{"clip:grenade_throw@GrenadeThrow"}));
    animator->SetBool("Aim", true);
    world.StepSeconds(1.2f);
    EXPECT_EQ(entered.back(), "clip:rifle_aim@Aim");
    // Two notes in all: the way from the throw to Aim added one and repeated none.
    EXPECT_EQ(entered.size(), 2u);
}

TEST_F(AnimatorTest, DisabledAnimatorIsFrozen) {
    animator->Play("Fire");
    world.Step();
    animator->SetEnabled(false);
    // Taken after one step of Fire. Being above 0, it shows that the animator was running before
    // it was disabled.
    const float before = animator->GetCurrentStateInfo(0).NormalizedTime();
    // Play still switches the state while the animator is disabled, but time stays at 0 and the
    // enter hook waits. The first step after enabling then runs that hook once.
    animator->Play("GrenadeThrow");
    world.StepSeconds(2.0f);
    EXPECT_TRUE(InState("GrenadeThrow"));
    EXPECT_GT(before, 0.0f);
    EXPECT_FLOAT_EQ(animator->GetCurrentStateInfo(0).NormalizedTime(), 0.0f);
    EXPECT_TRUE(entered.empty());
    animator->SetEnabled(true);
    world.Step();
    EXPECT_EQ(entered.size(), 1u);
}

TEST_F(AnimatorTest, PosesMoveTheKeyedChildren) {
    world.Step();
    const Vector3 rest = arms->GetTransform()->LocalPosition();
    EXPECT_NEAR(rest.y, -0.12f, 0.01f);
    animator->SetBool("Aim", true);
    // Steps so that the pose is applied; the arms are then expected at the Aim key's x.
    world.Step(2);
    EXPECT_NEAR(arms->GetTransform()->LocalPosition().x, -0.055f, 1e-4f);
    animator->Play("Reload Out Of Ammo");
    world.StepSeconds(0.87f);  // the magazine is furthest out at 0.3 of the state
    Transform* magazine = arms->GetTransform()->Find("Magazine");
    EXPECT_NEAR(magazine->LocalPosition().y, -0.4f, 0.02f);
}

// Shows its object and nothing else.
class Picture : public Behaviour {
public:
    bool OnlyDraws() const override { return true; }
};
// Keeps the default answer to OnlyDraws, so it stands for a part that may depend on where its
// object is.
class Reader : public Behaviour {};

// Where nothing draws, a keyed part is left still only when everything at and below it is a
// picture; a bare point or any other part below still follows the pose.
TEST_F(AnimatorTest, WhereNothingDrawsOnlyPartsThatAreOnlyDrawnStayStill) {
    enum class Below { Bare, Picture, PictureAndReader, PivotOverPicture, PivotOverBare };
    const struct {
        Below below;
        bool moves;
    } cases[] = {{Below::Bare, true},
                 {Below::Picture, false},
                 {Below::PictureAndReader, true},
                 {Below::PivotOverPicture, false},
                 {Below::PivotOverBare, true}};
    // Tells the system that nobody sees the poses, which is what allows it to leave picture-only
    // parts still.
    world.GetEngine().GetModule<AnimationSystem>()->SetPosesDrawn(false);
    for (const auto& c : cases) {
        // Each case builds its own rifle beside the fixture's, and the local arms hides the
        // fixture's member of that name. The parts are in place before the animator first steps.
        GameObject* object = world.CreateObject("Rifle");
        Transform* arms = world.CreateObject("Arms", object->GetTransform())->GetTransform();
        Transform* magazine = world.CreateObject("Magazine", arms)->GetTransform();
        GameObject& part = *magazine->GetGameObject();
        if (c.below == Below::Picture || c.below == Below::PictureAndReader) part.AddComponent<Picture>();
        if (c.below == Below::PictureAndReader) part.AddComponent<Reader>();
        if (c.below == Below::PivotOverPicture) world.CreateObject("Body", magazine)->AddComponent<Picture>();
        if (c.below == Below::PivotOverBare) world.CreateObject("Point", magazine);
        // Shares the fixture's loaded controller, while state and time belong to each animator.
        Animator* own = object->AddComponent<Animator>();
        own->Controller = animator->Controller;
        world.Step();
        own->Play("Reload Out Of Ammo");
        world.StepSeconds(0.87f);
        // At this moment the pose puts the magazine near -0.4, as PosesMoveTheKeyedChildren
        // checks, so a limit of -0.3 separates a part that followed the pose from one left where
        // it was created.
        EXPECT_EQ(magazine->LocalPosition().y < -0.3f, c.moves) << static_cast<int>(c.below);
    }
}

TEST_F(AnimatorTest, UnknownNamesWarnOnceAndChangeNothing) {
    animator->SetBool("Crouch", true);
    animator->SetBool("Crouch", true);
    animator->SetFloat("Walk", 1.0f);
    animator->Play("Holster");
    EXPECT_FALSE(animator->GetBool("Crouch"));
    EXPECT_FALSE(animator->GetBool("Walk"));
    // Three warnings for four calls: "Crouch" once although it is set twice, "Walk" for the wrong
    // type and "Holster" for the missing state. The GetBool calls above add none.
    EXPECT_EQ(world.Logs().Count(LogLevel::Warning), 3) << world.Logs().Dump(LogLevel::Warning);
    EXPECT_TRUE(world.Logs().Contains(LogLevel::Warning, "'Walk' is not a float"));
    EXPECT_TRUE(world.Logs().Contains(LogLevel::Warning, "'Holster'"));
}

// A small controller built in the test for condition modes and layers.
std::shared_ptr<const AnimatorController> ModeController(const std::string& mode,
                                                         const std::string& parameter, float threshold) {
    Json json = Json::parse(R"({
      "parameters": [{"name": "Speed", "type": "float"}, {"name": "Count", "type": "int", "default": 2},
                     {"name": "Armed", "type": "bool"}],
      "layers": [{"name": "Base", "states": [{"name": "A", "loop": true}, {"name": "B", "loop": true}],
                  "transitions": [{"from": "A", "to": "B", "conditions": []}]}]})");
    // The empty conditions list is filled before parsing, since Parse rejects a transition with
    // neither conditions nor an exit time. A threshold is written for If and IfNot as well, where
    // it plays no part.
    json["layers"][0]["transitions"][0]["conditions"].push_back(
        {{"parameter", parameter}, {"mode", mode}, {"threshold", threshold}});
    return AnimatorController::Parse("animator:modes", json);
}

TEST_F(AnimatorTest, ConditionModes) {
    struct Case {
        const char* mode;
        const char* parameter;
        float threshold;
        float speed;
        int count;
        bool armed;
        bool moves;
    };
    // Greater and Less are strict: 0.5 against 0.5 does not pass, and a Count of 2 is not less
    // than 2. The Count rows put whole-number parameters through the same float threshold.
    const Case cases[] = {
        {"If", "Armed", 0, 0, 0, true, true},
        {"If", "Armed", 0, 0, 0, false, false},
        {"IfNot", "Armed", 0, 0, 0, false, true},
        {"IfNot", "Armed", 0, 0, 0, true, false},
        {"Greater", "Speed", 0.5f, 0.6f, 0, false, true},
        {"Greater", "Speed", 0.5f, 0.5f, 0, false, false},
        {"Less", "Speed", 0.5f, 0.4f, 0, false, true},
        {"Less", "Speed", 0.5f, 0.5f, 0, false, false},
        {"Greater", "Count", 2, 0, 3, false, true},
        {"Less", "Count", 2, 0, 2, false, false},
        {"Equals", "Count", 3, 0, 3, false, true},
        {"Equals", "Count", 3, 0, 4, false, false},
        {"NotEqual", "Count", 3, 0, 4, false, true},
        {"NotEqual", "Count", 3, 0, 3, false, false},
    };
    for (const Case& c : cases) {
        // A new controller has to start in its first state, A, or a case that expects no move
        // would fail after one that moved. The parameters are set afterwards because the
        // controller declares them.
        animator->Controller = ModeController(c.mode, c.parameter, c.threshold);
        animator->SetFloat("Speed", c.speed);
        animator->SetInteger("Count", c.count);
        animator->SetBool("Armed", c.armed);
        world.Step();
        EXPECT_EQ(InState("B"), c.moves) << c.mode << " " << c.parameter << " " << c.threshold;
    }
}

TEST_F(AnimatorTest, LoopingStateOffersItsExitTimeOncePerPass) {
    Json json = Json::parse(R"({"layers": [{"name": "Base", "states": [
        {"name": "Loop", "duration": 1, "loop": true}, {"name": "Next", "duration": 10}],
        "transitions": [{"from": "Loop", "to": "Next", "exitTime": 0.5,
                         "conditions": [{"parameter": "Go", "mode": "If"}]}]}],
        "parameters": [{"name": "Go", "type": "bool"}]})");
    animator->Controller = AnimatorController::Parse("animator:loop", json);
    world.StepSeconds(0.8f);
    animator->SetBool("Go", true);
    // Go is set at 0.8 seconds, and this reaches 1.3, which is 0.3 into the second pass.
    world.StepSeconds(0.5f);
    EXPECT_TRUE(InState("Loop"));  // 0.5 passed before Go was set; the next pass offers it again
    // Now at 1.6 seconds, or 0.6 into the second pass, so the exit time of 0.5 has come round with
    // Go set.
    world.StepSeconds(0.3f);
    EXPECT_TRUE(InState("Next"));
}

// A state whose only way out is an any-state transition on time alone leaves once that time
// comes, though no parameter changes meanwhile.
TEST_F(AnimatorTest, AnyStateExitTimeLeavesWithoutAParameterChange) {
    Json json = Json::parse(R"({"layers": [{"name": "Base", "states": [
        {"name": "Wait", "duration": 1}, {"name": "Done", "duration": 10}],
        "transitions": [{"from": "AnyState", "to": "Done", "exitTime": 0.5}]}]})");
    animator->Controller = AnimatorController::Parse("animator:any-time", json);
    world.StepSeconds(0.3f);
    EXPECT_TRUE(InState("Wait"));
    // 0.6 seconds in all, past the exit time of 0.5 in a state one second long.
    world.StepSeconds(0.3f);
    EXPECT_TRUE(InState("Done"));
}

TEST_F(AnimatorTest, UpperLayerBlendsItsPoseByWeight) {
    Json json = Json::parse(R"({"layers": [
        {"name": "Base", "states": [{"name": "Low", "loop": true,
            "poses": [{"path": "Arms", "keys": [{"time": 0, "position": [0, 0, 0]}]}]}]},
        {"name": "Lift", "weight": 0.25, "states": [{"name": "Up", "loop": true,
            "poses": [{"path": "Arms", "keys": [{"time": 0, "position": [0, 2, 0]}]}]}]}]})");
    animator->Controller = AnimatorController::Parse("animator:layers", json);
    world.Step();
    // The upper layer mixes over the base by weight: 0.75 * 0 + 0.25 * 2 = 0.5. Weight 1 therefore
    // gives the upper pose alone, 2, and weight 0 gives the base pose alone, 0.
    EXPECT_NEAR(arms->GetTransform()->LocalPosition().y, 0.5f, 1e-5f);
    EXPECT_EQ(animator->GetLayerIndex("Lift"), 1);
    animator->SetLayerWeight(1, 1.0f);
    world.Step();
    EXPECT_NEAR(arms->GetTransform()->LocalPosition().y, 2.0f, 1e-5f);
    animator->SetLayerWeight(1, 0.0f);
    world.Step();
    EXPECT_NEAR(arms->GetTransform()->LocalPosition().y, 0.0f, 1e-5f);
    EXPECT_FLOAT_EQ(animator->GetLayerWeight(1), 0.0f);
}

TEST(AnimatorControllerTest, BadContentIsRejectedWithItsPlace) {
    // A plain TEST has no fixture SetUp, so the hook type is registered here.
    RegisterNoteHook();
    struct Case {
        const char* json;
        const char* message;
    };
    // Each message fragment has to point at the faulty place, not just say that something failed.
    // The last case has two faults, a bad parameter type and no layers, and expects the parameter
    // to be named, so parameters are checked first.
    const Case cases[] = {
        {R"({"layers": []})", "non-empty"},
        {R"({"layers": [{"name": "L", "states": [{"name": "A"}], "defaultState": "B"}]})", "default state"},
        {R"({"layers": [{"name": "L", "states": [{"name": "A"}, {"name": "A"}]}]})", "defined twice"},
        {R"({"layers": [{"name": "L", "states": [{"name": "A"}],
             "transitions": [{"from": "A", "to": "Z", "exitTime": 1}]}]})",
         "no state 'Z'"},
        {R"({"layers": [{"name": "L", "states": [{"name": "A"}],
             "transitions": [{"from": "A", "to": "A"}]}]})",
         "needs conditions or an exit time"},
        {R"({"parameters": [{"name": "P", "type": "bool"}], "layers": [{"name": "L", "states": [{"name": "A"}],
             "transitions": [{"from": "A", "to": "A", "conditions": [{"parameter": "P", "mode": "Greater"}]}]}]})",
         "does not fit"},
        {R"({"layers": [{"name": "L", "states": [{"name": "A", "hooks": [{"type": "Explode"}]}]}]})",
         "state 'A': unknown state hook 'Explode'"},
        {R"({"parameters": [{"name": "P", "type": "vector"}], "layers": []})", "parameter 'P'"},
    };
    for (const Case& c : cases) {
        try {
            AnimatorController::Parse("animator:bad", Json::parse(c.json));
            // Reached when Parse accepts the content. It records the failure without throwing, so
            // the remaining cases still run.
            ADD_FAILURE() << "accepted " << c.json;
        } catch (const ContentError& error) {
            EXPECT_NE(std::string(error.what()).find(c.message), std::string::npos) << error.what();
        }
    }
    // A missing file is reported with the same exception type as bad content.
    EXPECT_THROW(AnimatorController::Load("content/animators/missing.json"), ContentError);
}

}  // namespace
}  // namespace engine
