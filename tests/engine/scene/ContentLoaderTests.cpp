/*
 * Runs scene and template files through the content loader and checks the objects that come out. A
 * scene is built in full, its references are resolved, then its active objects wake; Start waits
 * for the next world step. Templates are read once, stay outside any scene and serve as the source
 * for copies and for instances with overrides. Faults within an entry are counted and logged with
 * the object's path, while a file that is not JSON throws. Most tests write their files first,
 * load, and require an error count of zero before looking at values.
 */
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>

#include "engine/core/Engine.h"
#include "engine/core/Math.h"
#include "engine/scene/ContentLoader.h"
#include "tests/engine/scene/ContentFixture.h"
#include "tests/support/FieldAccess.h"

namespace engine::testing {
namespace {

// Keeps one loader for the whole test, so templates it has read and errors it has counted carry
// over from one load to the next.
class ContentLoaderTest : public ContentTest {
protected:
    // Names the new scene after its path. A ContentError from the loader passes through to the
    // test.
    Scene& Load(const std::string& path) {
        Scene& scene = world.GetEngine().CreateScene(path);
        loader.LoadScene(path, scene);
        return scene;
    }
    // Null when either the object or its Probe is missing, so a test that may hit that case should
    // assert before using the result.
    Probe* ProbeOn(const std::string& name) {
        GameObject* object = world.GetEngine().Find(name);
        return object ? object->GetComponent<Probe>() : nullptr;
    }

    // The base class, and with it the world, is constructed first, so the engine exists by the
    // time the loader takes it.
    ContentLoader loader{world.GetEngine()};
};

TEST_F(ContentLoaderTest, PlainValuesReadBackAsWritten) {
    struct Case {
        const char* field;
        const char* content;
        const char* written;
    };
    // Rows where the text read and the text written differ show the conversions: 7.0 is accepted
    // as the whole number 7, the enum index 1 comes back as its name, the alpha byte 80 is 128 /
    // 255 = 0.5019608, a colour of three numbers gets alpha 1, and a record keeps its default
    // Speed and is written in the order its fields were registered.
    const Case cases[] = {
        {"flag", "true", "true"},
        {"count", "7", "7"},
        {"count", "7.0", "7"},
        {"speed", "0.05", "0.05"},
        {"speed", "2", "2.0"},
        {"label", "\"hi \\\"there\\\"\"", "\"hi \\\"there\\\"\""},
        {"mode", "\"Attack\"", "\"Attack\""},
        {"mode", "1", "\"Attack\""},
        {"offset", "[1, -2.5, 3]", "[1.0,-2.5,3.0]"},
        {"turn", "[0, 0, 0, 1]", "[0.0,0.0,0.0,1.0]"},
        {"tint", "\"#ff000080\"", "[1.0,0.0,0.0,0.5019608]"},
        {"tint", "[0.5, 0.25, 1]", "[0.5,0.25,1.0,1.0]"},
        {"mesh", "\"mesh:cube\"", "\"mesh:cube\""},
        {"stats", "{\"Counts\": [1, 2], \"Level\": 2}", "{\"Level\":2,\"Speed\":1.0,\"Counts\":[1,2]}"},
    };
    // Puts every row on an object of its own, case0 to case13, so that one load covers them all
    // and no row can overwrite another's field.
    std::string objects;
    for (size_t i = 0; i < std::size(cases); ++i) {
        // The comma goes before each object but the first, since JSON allows none after the last.
        objects += std::string(i ? "," : "") + "{\"name\": \"case" + std::to_string(i) +
                   "\", \"components\": [{\"type\": \"Probe\", \"" + cases[i].field +
                   "\": " + cases[i].content + "}]}";
    }
    Write("scenes/values.json", "{\"objects\": [" + objects + "]}");
    Load("scenes/values.json");
    // A fatal check: with a load error, the field comparisons below would only repeat the same
    // fault.
    ASSERT_EQ(loader.ErrorCount(), 0) << world.Logs().Dump(LogLevel::Error);
    for (size_t i = 0; i < std::size(cases); ++i) {
        Probe* probe = ProbeOn("case" + std::to_string(i));
        ASSERT_NE(probe, nullptr);
        void* self = probe;
        const FieldInfo& field = FieldNamed(*probe, cases[i].field, self);
        // dump() without arguments writes compact JSON, which is why the expected texts have no
        // spaces after commas and colons.
        EXPECT_EQ(field.Write(self).dump(), cases[i].written) << cases[i].field << " = " << cases[i].content;
    }
}

TEST_F(ContentLoaderTest, AFieldLookedUpByAWrongNameOrTypeNamesItInsteadOfCrashing) {
    struct Case {
        std::function<void(Probe&)> lookUp;
        const char* named;
    };
    // The first row has a name that does not exist; the second has a real name but asks for int
    // where the field is a float.
    const Case cases[] = {
        {[](Probe& p) { FieldOf<float>(p, "sped"); }, "no field \"sped\""},
        {[](Probe& p) { FieldOf<int>(p, "speed"); }, "the field \"speed\" of Probe holds float"},
    };
    Probe& probe = *world.CreateObject("probe")->AddComponent<Probe>();
    for (const Case& c : cases) {
        try {
            c.lookUp(probe);
            ADD_FAILURE() << "no failure for " << c.named;
        } catch (const std::invalid_argument& error) {
            EXPECT_NE(std::string(error.what()).find(c.named), std::string::npos) << error.what();
        }
    }
    // The correct name and type must work on the same probe, which shows that the failures above
    // came from the lookup and not from the object.
    EXPECT_FLOAT_EQ(FieldOf<float>(probe, "speed"), 0.0f);
}

TEST_F(ContentLoaderTest, ObjectSettingsAndTransformAreRead) {
    // The layer is given once by name, which the fixture's settings map to 8, and once directly as
    // the number 5.
    Write("scenes/object.json", R"({"objects": [
        {"name": "Soldier", "tag": "Enemy", "layer": "Fighters", "active": false,
         "transform": {"position": [1, 2, 3], "rotation": [0, 90, 0], "scale": [2, 2, 2]},
         "children": [{"name": "Head", "layer": 5}]}]})");
    Scene& scene = Load("scenes/object.json");
    ASSERT_EQ(loader.ErrorCount(), 0) << world.Logs().Dump(LogLevel::Error);
    GameObject* soldier = scene.RootObjects().at(0);
    EXPECT_EQ(soldier->Tag(), "Enemy");
    EXPECT_EQ(soldier->Layer(), 8);
    EXPECT_FALSE(soldier->ActiveSelf());
    const Transform* transform = soldier->GetTransform();
    EXPECT_EQ(transform->LocalPosition(), Vector3(1, 2, 3));
    // Three numbers are Euler angles in degrees. The rotations are compared by the angle between
    // them, since the conversion to a quaternion leaves small rounding differences.
    EXPECT_NEAR(Math::Angle(transform->LocalRotation(), Math::Euler(Vector3(0, 90, 0))), 0.0f, 1e-3f);
    EXPECT_EQ(transform->LocalScale(), Vector3(2, 2, 2));
    EXPECT_EQ(transform->Find("Head")->GetGameObject()->Layer(), 5);
}

TEST_F(ContentLoaderTest, ReferencesMayNameObjectsLaterInTheFile) {
    Write("templates/shell.json", R"({"name": "Shell"})");
    // Gunner comes first yet points at the ids 2 and "far" further down, so references can be
    // resolved only once the objects exist. Ids may be numbers or text, and Gunner and Loader
    // refer to each other to cover a cycle.
    Write("scenes/refs.json", R"({"objects": [
        {"id": 1, "name": "Gunner", "components": [{"type": "Probe",
            "target": {"ref": "far"}, "other": {"ref": 2}, "shellTemplate": {"template": "templates/shell.json"},
            "targets": [{"ref": 2}, {"ref": "far"}, null],
            "onFire": [{"target": {"ref": 2, "component": "Probe"}, "method": "Receive", "argument": 5},
                       {"target": {"ref": 2, "component": "Probe"}, "method": "Receive"}]}]},
        {"id": 2, "name": "Loader", "components": [{"type": "Probe", "other": {"ref": 1}}]},
        {"id": "far", "name": "Far"}]})");
    Load("scenes/refs.json");
    ASSERT_EQ(loader.ErrorCount(), 0) << world.Logs().Dump(LogLevel::Error);
    Probe* gunner = ProbeOn("Gunner");
    Probe* other = ProbeOn("Loader");
    EXPECT_EQ(gunner->target.Get(), world.GetEngine().Find("Far"));
    EXPECT_EQ(gunner->other.Get(), other);
    EXPECT_EQ(other->other.Get(), gunner);
    // LoadTemplate hands back the object it already read, so pointer equality proves that the
    // field got the template itself and not a copy.
    EXPECT_EQ(gunner->shellTemplate.Get(), loader.LoadTemplate("templates/shell.json"));
    ASSERT_EQ(gunner->targets.size(), 3u);
    EXPECT_EQ(gunner->targets[0].Get(), other->GetGameObject());
    // A null entry keeps its place in the list as an empty reference, so the size stays 3 and
    // later indices would not shift.
    EXPECT_EQ(gunner->targets[2].Get(), nullptr);
    // The first listener has a fixed argument in the file and gets 5 whatever is passed; the
    // second has none and gets the 9 from this call.
    gunner->onFire.Invoke(9);
    EXPECT_EQ(other->received, (std::vector<int>{5, 9}));
}

// Records how many root objects the scene has at the moment this component wakes. Sitting on the
// first object, it sees fewer than the full number if objects wake while the file is still being
// built.
class SceneWatcher : public Component {
public:
    void Awake() override { rootsAtAwake = GetGameObject()->GetScene()->RootCount(); }
    int rootsAtAwake = 0;
};

TEST_F(ContentLoaderTest, AllObjectsExistBeforeAwakeAndAllAwakeBeforeStart) {
    // The type has to be registered before the load, because content finds component types by
    // name.
    Registry::Instance().Component<SceneWatcher>("SceneWatcher");
    Write("scenes/order.json", R"({"objects": [
        {"name": "A", "components": [{"type": "SceneWatcher"}, {"type": "Probe"}],
         "children": [{"name": "A1", "components": [{"type": "Probe"}]}]},
        {"name": "B", "components": [{"type": "Probe"}]},
        {"name": "C", "active": false, "components": [{"type": "Probe"}]}]})");
    Scene& scene = Load("scenes/order.json");
    // A is the first of three roots, so 3 means that B and C were already there when it woke. The
    // inactive C counts as well.
    EXPECT_EQ(scene.RootObjects().at(0)->GetComponent<SceneWatcher>()->rootsAtAwake, 3);
    // Each object gets Awake and OnEnable back to back, a parent before its child. C is inactive
    // and gets neither.
    EXPECT_EQ(journal, (std::vector<std::string>{"A.Awake", "A.OnEnable", "A1.Awake", "A1.OnEnable",
                                                 "B.Awake", "B.OnEnable"}));
    // Cleared so that the list after the step holds only what the step itself caused.
    journal.clear();
    world.Step();
    EXPECT_EQ(journal, (std::vector<std::string>{"A.Start", "A1.Start", "B.Start"}));
}

// Writes one template for its tests: Bot has a Probe and a Marker, and its Probe points by id at
// the child Gun. That inner reference shows whether a copy points at its own Gun or at the
// template's.
class TemplateTest : public ContentLoaderTest {
protected:
    void SetUp() override {
        Write("templates/bot.json", R"({"id": 1, "name": "Bot", "tag": "Enemy",
            "components": [{"type": "Probe", "count": 1, "label": "bot", "target": {"ref": 2}},
                           {"type": "Marker", "value": 2}],
            "children": [{"id": 2, "name": "Gun", "components": [{"type": "Probe", "label": "gun"}]}]})");
    }
};

TEST_F(TemplateTest, ATemplateIsReadOnceAndNeverRuns) {
    GameObject* bot = loader.LoadTemplate("templates/bot.json");
    // Taken after the first read, so the second request must not add a single object.
    const int objects = world.GetEngine().ObjectCount();
    // The same file spelt another way; paths have to be brought to one form before the lookup, or
    // the template would be read twice.
    EXPECT_EQ(loader.LoadTemplate("./templates/bot.json"), bot);
    EXPECT_EQ(world.GetEngine().ObjectCount(), objects);
    // Lets a frame pass, so that a Start wrongly queued for the template would show up in the
    // journal.
    world.Step();
    EXPECT_EQ(bot->GetScene(), nullptr);
    EXPECT_FALSE(bot->ActiveInHierarchy());
    EXPECT_TRUE(journal.empty());
}

TEST_F(TemplateTest, InstantiatedCopiesAreIndependentAndPointIntoThemselves) {
    GameObject* bot = loader.LoadTemplate("templates/bot.json");
    GameObject* first = Object::Instantiate(*bot);
    GameObject* second = Object::Instantiate(*bot);
    auto* probe = first->GetComponent<Probe>();
    probe->count = 42;
    // The reference inside the template is redirected to the copy's own Gun when it is cloned.
    EXPECT_EQ(probe->target.Get(), first->GetTransform()->Find("Gun")->GetGameObject());
    EXPECT_EQ(second->GetComponent<Probe>()->count, 1);
    // Neither the other copy nor the template may see the 42 written to the first one.
    EXPECT_EQ(bot->GetComponent<Probe>()->count, 1);
    EXPECT_EQ(bot->GetComponent<Probe>()->target.Get(), bot->GetTransform()->Find("Gun")->GetGameObject());
    // No step has run, so these entries come from Instantiate itself: it wakes the whole copy
    // before it returns, and nothing has started yet.
    EXPECT_EQ(journal, (std::vector<std::string>{"Bot.Awake", "Bot.OnEnable", "Gun.Awake", "Gun.OnEnable",
                                                 "Bot.Awake", "Bot.OnEnable", "Gun.Awake", "Gun.OnEnable"}));
}

TEST_F(TemplateTest, InstanceOverridesChangeOnlyThatInstance) {
    // Bot A overrides settings, changes one field of the Probe it inherits, and adds a component
    // and a child; the second instance changes only its rotation. Bot A also refers to id 12,
    // which comes later in the file.
    Write("scenes/instances.json", R"({"objects": [
        {"id": 10, "name": "Goal"},
        {"instance": "templates/bot.json", "id": 11, "name": "Bot A", "tag": "Untagged", "layer": 8, "active": false,
         "transform": {"position": [5, 0, 0]},
         "components": [{"type": "Probe", "count": 5, "other": {"ref": 12, "component": "Probe"}},
                        {"type": "SceneWatcher"}],
         "children": [{"name": "Hat"}]},
        {"instance": "templates/bot.json", "id": 12, "transform": {"rotation": [0, 0, 0, 1]}}]})");
    Registry::Instance().Component<SceneWatcher>("SceneWatcher");
    Scene& scene = Load("scenes/instances.json");
    ASSERT_EQ(loader.ErrorCount(), 0) << world.Logs().Dump(LogLevel::Error);
    // Fatal because the indices below rely on it: Goal is root 0 and the two instances are 1 and
    // 2.
    ASSERT_EQ(scene.RootCount(), 3);
    GameObject* a = scene.RootObjects()[1];
    GameObject* b = scene.RootObjects()[2];
    EXPECT_EQ(a->GetName(), "Bot A");
    EXPECT_EQ(a->Tag(), "Untagged");
    EXPECT_EQ(a->Layer(), 8);
    EXPECT_FALSE(a->ActiveSelf());
    EXPECT_EQ(a->GetTransform()->LocalPosition(), Vector3(5, 0, 0));
    auto* probe = a->GetComponent<Probe>();
    EXPECT_EQ(probe->count, 5);
    // The override named the Probe again, but only for count and other. The fields it left out
    // keep the template's values, so the entry is merged into the existing component and does not
    // replace it.
    EXPECT_EQ(probe->label, "bot");
    EXPECT_EQ(probe->other.Get(), b->GetComponent<Probe>());
    EXPECT_EQ(probe->target.Get(), a->GetTransform()->Find("Gun")->GetGameObject());
    // Components the override does not mention stay as the template has them.
    EXPECT_EQ(a->GetComponent<Marker>()->value, 2);
    EXPECT_NE(a->GetComponent<SceneWatcher>(), nullptr);
    EXPECT_NE(a->GetTransform()->Find("Hat"), nullptr);

    // Without a name or tag of its own, the second instance takes both from the template and shows
    // none of Bot A's changes.
    EXPECT_EQ(b->GetName(), "Bot");
    EXPECT_EQ(b->Tag(), "Enemy");
    EXPECT_EQ(b->GetComponent<Probe>()->count, 1);
    EXPECT_EQ(b->GetComponent<SceneWatcher>(), nullptr);
    // The overrides must land on the instance: a change to the cached template would leak into
    // every later copy.
    EXPECT_EQ(loader.LoadTemplate("templates/bot.json")->GetComponent<Probe>()->count, 1);
}

TEST_F(ContentLoaderTest, ATemplateMayReferToItselfButNotContainItself) {
    // A reference to the template is just a pointer to the one object being read, so it can close
    // a circle without building anything more.
    Write("templates/spawner.json", R"({"name": "Spawner", "components": [
        {"type": "Probe", "shellTemplate": {"template": "templates/spawner.json"}}]})");
    GameObject* spawner = loader.LoadTemplate("templates/spawner.json");
    EXPECT_EQ(spawner->GetComponent<Probe>()->shellTemplate.Get(), spawner);

    // An instance is a copy placed inside its parent, so here each copy would need another within
    // it. The loader drops the child with one error and keeps the rest of the template.
    Write("templates/loop.json", R"({"name": "Loop", "children": [{"instance": "templates/loop.json"}]})");
    GameObject* loop = loader.LoadTemplate("templates/loop.json");
    EXPECT_EQ(loop->GetTransform()->ChildCount(), 0);
    EXPECT_EQ(loader.ErrorCount(), 1);
    EXPECT_TRUE(world.Logs().Contains(LogLevel::Error, "contains an instance of itself"));
}

// True when the pieces of `expected` between '*' appear in `line` in that order.
bool ContainsInOrder(const std::string& line, const std::string& expected) {
    size_t at = 0;
    size_t start = 0;
    while (start <= expected.size()) {
        // The piece ends at the next '*' or, when there is none, at the end of the text. For
        // "a*bc" the first turn looks for "a" and sets start to 2; the second looks for "bc" and
        // sets start to 5, past the size of 4, which ends the loop.
        const size_t end = std::min(expected.find('*', start), expected.size());
        at = line.find(expected.substr(start, end - start), at);
        if (at == std::string::npos) return false;
        start = end + 1;
    }
    return true;
}

// Each case puts one faulty entry at Root/Gun/Muzzle; the fault gives one error line and the
// rest of the scene loads.
TEST_F(ContentLoaderTest, EachContentFaultGivesOneLineAndTheRestLoads) {
    struct Case {
        const char* muzzle;
        const char* error;
    };
    // The '*' in an expected text stands for the leading part of a described path, so rows need
    // not spell it out. The row with the id 1 clashes with Root, which already holds that id in
    // the surrounding scene.
    const Case cases[] = {
        {R"({"name": "Muzzle", "components": [{"type": "Gnu"}]})",
         "Root/Gun/Muzzle: unknown component type \"Gnu\""},
        {R"({"name": "Muzzle", "components": [{"type": "Probe", "cuont": 1}]})",
         "Root/Gun/Muzzle: Probe.cuont: no such field"},
        {R"({"name": "Muzzle", "components": [{"type": "Probe", "count": "many"}]})",
         "Root/Gun/Muzzle: Probe.count: expected a whole number, got text"},
        {R"({"name": "Muzzle", "components": [{"type": "Probe", "stats": {"Level": true}}]})",
         "Root/Gun/Muzzle: Probe.stats: Level: expected a whole number, got a boolean"},
        {R"({"name": "Muzzle", "components": [{"type": "Probe", "target": {"ref": 99}}]})",
         "Root/Gun/Muzzle: Probe.target: no object has the id 99"},
        {R"({"name": "Muzzle", "components": [{"type": "Probe", "other": {"ref": 1, "component": "Probe"}}]})",
         "Root/Gun/Muzzle: Probe.other: Root has no Probe"},
        {R"({"name": "Muzzle", "components": [{"type": "Probe", "shellTemplate": {"template": "templates/none.json"}}]})",
         "Root/Gun/Muzzle: Probe.shellTemplate: *templates/none.json: cannot read the file"},
        {R"({"name": "Muzzle", "instance": "templates/none.json"})",
         "Root/Gun/Muzzle: instance: *templates/none.json: cannot read the file"},
        {R"({"name": "Muzzle", "components": [{"type": "Probe", "mesh": "mesh:missing"}]})",
         "Root/Gun/Muzzle: Probe.mesh: unknown asset mesh:missing"},
        {R"({"name": "Muzzle", "components": [{"type": "Probe", "mesh": "sound:bang"}]})",
         "Root/Gun/Muzzle: Probe.mesh: no generator for assets of kind \"sound:\""},
        {R"({"name": "Muzzle", "components": [{"type": "Probe", "onFire": [{"target": {"ref": 1}, "method": "Fly"}]}]})",
         "Root/Gun/Muzzle: Probe.onFire: [0]: Root has no method \"Fly\""},
        {R"({"name": "Muzzle", "tag": "Nope"})",
         "Root/Gun/Muzzle: tag: \"Nope\" is not one of the project's tags"},
        {R"({"name": "Muzzle", "layer": "Nowhere"})",
         "Root/Gun/Muzzle: layer: no layer is named \"Nowhere\""},
        {R"({"name": "Muzzle", "transform": {"position": [1, 2]}})",
         "Root/Gun/Muzzle: transform: position: expected"},
        {R"({"name": "Muzzle", "compnents": []})", "Root/Gun/Muzzle: unknown member \"compnents\""},
        {R"({"name": "Muzzle", "id": 1})", "Root/Gun/Muzzle: id: the id 1 is used twice"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.muzzle);
        world.Logs().Clear();
        // Ok stands after the faulty branch, so its count of 3 shows that loading went on past the
        // fault. The same path is rewritten for each row while the loader stays, so a scene file
        // has to be read afresh on each load.
        Write("scenes/fault.json", std::string(R"({"objects": [{"id": 1, "name": "Root", "children": [
            {"name": "Gun", "children": [)") +
                                       c.muzzle + R"(]}]},
            {"name": "Ok", "components": [{"type": "Probe", "count": 3}]}]})");
        Scene& scene = Load("scenes/fault.json");
        ASSERT_EQ(world.Logs().Count(LogLevel::Error), 1) << world.Logs().Dump(LogLevel::Error);
        // Takes the newest entry of any level, so the error must also be the last thing logged.
        const std::string line = world.Logs().Entries().back().Message;
        EXPECT_NE(line.find(ContentFolder::Describe("scenes/fault.json") + ": "), std::string::npos) << line;
        EXPECT_TRUE(ContainsInOrder(line, c.error)) << line;
        EXPECT_EQ(ProbeOn("Ok")->count, 3);
        // Otherwise ProbeOn could find the Ok object of an earlier row.
        world.GetEngine().UnloadScene(scene);
    }
}

TEST_F(ContentLoaderTest, AFileThatIsNotJsonIsRefusedWithItsPosition) {
    // The doubled comma makes the whole text invalid, so there is no entry to blame and the loader
    // throws instead of logging and going on.
    Write("scenes/broken.json", "{\"objects\": [ {\"name\": \"A\",, } ]}");
    Scene& scene = world.GetEngine().CreateScene("broken");
    try {
        loader.LoadScene("scenes/broken.json", scene);
        FAIL() << "a broken file must not load";
    } catch (const ContentError& error) {
        EXPECT_NE(std::string(error.what()).find("broken.json: invalid JSON: parse error at line 1"),
                  std::string::npos)
            << error.what();
    }
    // A path that climbs out of the content folder has to throw as well.
    EXPECT_THROW(loader.LoadTemplate("../outside.json"), ContentError);
    EXPECT_EQ(scene.RootCount(), 0);
}

}  // namespace
}  // namespace engine::testing
