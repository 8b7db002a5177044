/*
 * Checks that a removed copy of a template is kept by the engine's pool and taken up by the next
 * Instantiate, and that nobody can tell it from a new copy. The fixture builds a template with a
 * child and with references inside and outside its own tree, as these are the hard parts to
 * restore. Tests spawn, destroy and step, because a removal settles during a Step, and then read
 * how many trees are kept. A tree whose shape no longer matches its template must not be reused.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Engine.h"
#include "engine/core/Registry.h"
#include "tests/support/TestWorld.h"

namespace engine {
namespace {

// Null outside a running test, which makes Note do nothing.
std::vector<std::string>* journal = nullptr;

// A spawned part with reflected fields, state of its own, and every lifecycle step on record.
class Spark : public Behaviour {
public:
    int charge = 3;
    std::vector<Ref<GameObject>> trail;
    Ref<GameObject> tip;
    int hits = 0;  // not reflected: only a new spark's default may show
    // Not registered either, so a reused spark must show it empty.
    Ref<GameObject> seen;

    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    void Update() override { ++hits; }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }

private:
    void Note(const char* step) {
        // The charge at the moment of the callback is written down, so the log also shows whether
        // the fields were restored before Awake ran.
        if (journal) journal->push_back(GetName() + "." + step + " charge " + std::to_string(charge));
    }
};

class Glow : public Behaviour {
public:
    float Strength = 1.0f;
};

void RegisterTypes() {
    Registry& registry = Registry::Instance();
    // Only these three fields are reflected. Hits and seen are left out on purpose of the checks
    // that expect their defaults after reuse.
    registry.Component<Spark>("Spark")
        .Field("charge", &Spark::charge)
        .Field("trail", &Spark::trail)
        .Field("tip", &Spark::tip);
    registry.Component<Glow>("Glow").Field("Strength", &Glow::Strength);
}

// Every object and component of a tree in the order a copy makes them.
std::vector<const Object*> Nodes(const GameObject& root) {
    std::vector<const Object*> nodes{&root};
    for (const auto& component : root.Components()) nodes.push_back(component.get());
    for (const Transform* child : root.GetTransform()->Children()) {
        // Goes down a whole branch before the next child, so a parent and its components come
        // ahead of everything below them.
        for (const Object* below : Nodes(*child->GetGameObject())) nodes.push_back(below);
    }
    return nodes;
}

// Ids relative to the root, so copies made at different times compare equal when their ids were
// handed out in the same order. The cast makes a node with a lower id than the root show as
// negative.
std::vector<int64_t> IdSteps(const GameObject& root) {
    std::vector<int64_t> steps;
    const std::vector<const Object*> nodes = Nodes(root);
    for (const Object* node : nodes)
        steps.push_back(static_cast<int64_t>(node->InstanceId() - nodes.front()->InstanceId()));
    return steps;
}

class ObjectPoolTest : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterTypes();
        journal = &log;
        original = world.GetEngine().CreateTemplate("spark");
        original->SetTag("Metal");
        original->SetLayer(5);
        tip = world.GetEngine().CreateObject("tip", original->GetTransform(), nullptr);
        tip->GetTransform()->SetLocalPosition({0.0f, 0.0f, 2.0f});
        tip->AddComponent<Glow>()->Strength = 4.0f;
        Spark* spark = original->AddComponent<Spark>();
        spark->charge = 9;
        spark->tip = tip;
        // One reference into the tree and one out of it: a copy must point the first at its own
        // tip and leave the second on the shared object.
        spark->trail = {tip, outside};
    }
    // The log is declared after the world and so is destroyed before it; without this reset, an
    // OnDestroy written while the world comes down would go to a dead vector.
    void TearDown() override { journal = nullptr; }

    GameObject* Spawn(const Vector3& at = Vector3(0.0f)) {
        return Object::Instantiate(*original, at, QuaternionIdentity());
    }
    // Spawns, lets the copy run a frame, removes it and lets the removal settle.
    GameObject* SpawnAndRemove() {
        GameObject* copy = Spawn();
        world.Step();
        Object::Destroy(copy);
        world.Step();
        // Meant for comparing addresses only, since the object has been removed.
        return copy;
    }
    size_t Kept() { return world.GetEngine().Pool().KeptTrees(*original); }

    TestWorld world;
    std::vector<std::string> log;
    GameObject* original = nullptr;
    GameObject* tip = nullptr;
    // Created by a member initialiser, so the world must be declared above it. SetUp runs later
    // and can already refer to it.
    GameObject* outside = world.CreateObject("outside");
};

TEST_F(ObjectPoolTest, ARemovedCopyComesBackAsANewCopyWouldBe) {
    GameObject* first = Spawn();
    Spark* firstSpark = first->GetComponent<Spark>();
    const std::vector<int64_t> freshSteps = IdSteps(*first);
    const uint64_t lastFreshId = Nodes(*first).back()->InstanceId();
    world.Step();
    // The copy's life changes what a new copy would not have.
    first->SetName("renamed");
    first->SetTag("Blood");
    first->SetLayer(9);
    firstSpark->charge = 1;
    firstSpark->trail.clear();
    firstSpark->SetEnabled(false);
    first->GetTransform()->GetChild(0)->SetLocalPosition({7.0f, 7.0f, 7.0f});
    first->GetTransform()->GetChild(0)->GetGameObject()->SetActive(false);
    // The memory is about to be used again at the same address, so these refs must become empty by
    // noticing the new life and not by the pointer.
    const Ref<GameObject> oldObject = first;
    const Ref<Spark> oldSpark = firstSpark;
    const Ref<Transform> oldTip = first->GetTransform()->GetChild(0);
    Object::Destroy(first);
    world.Step();
    ASSERT_EQ(Kept(), 1u);
    log.clear();

    GameObject* second = Spawn(Vector3(3.0f, 0.0f, 0.0f));
    ASSERT_EQ(second, first) << "the kept tree is taken up";
    EXPECT_EQ(Kept(), 0u);
    EXPECT_TRUE(oldObject.IsEmpty());
    EXPECT_TRUE(oldSpark.IsEmpty());
    EXPECT_TRUE(oldTip.IsEmpty());

    Spark* spark = second->GetComponent<Spark>();
    GameObject* secondTip = second->GetTransform()->GetChild(0)->GetGameObject();
    EXPECT_EQ(second->GetName(), "spark");
    EXPECT_EQ(second->Tag(), "Metal");
    EXPECT_EQ(second->Layer(), 5);
    EXPECT_TRUE(spark->EnabledSelf());
    EXPECT_EQ(spark->charge, 9);
    // The first life counted one Update; a value left over from it would show here.
    EXPECT_EQ(spark->hits, 0);
    EXPECT_TRUE(spark->seen.IsEmpty());
    EXPECT_EQ(spark->tip.Get(), secondTip);
    ASSERT_EQ(spark->trail.size(), 2u);
    EXPECT_EQ(spark->trail[0].Get(), secondTip);
    EXPECT_EQ(spark->trail[1].Get(), outside);
    EXPECT_TRUE(secondTip->ActiveSelf());
    EXPECT_FLOAT_EQ(secondTip->GetComponent<Glow>()->Strength, 4.0f);
    // The template's offset (0, 0, 2) added to the spawn point (3, 0, 0). The (7, 7, 7) set during
    // the first life must be gone.
    EXPECT_EQ(secondTip->GetTransform()->Position(), Vector3(3.0f, 0.0f, 2.0f));
    EXPECT_EQ(IdSteps(*second), freshSteps) << "ids in the order a new copy takes them";
    // Reused objects get new ids above all those of the first copy.
    EXPECT_GT(second->InstanceId(), lastFreshId);

    world.Step();
    // A complete new start, with Awake already seeing the template's 9 and not the 1 left by the
    // first life.
    EXPECT_EQ(log, (std::vector<std::string>{"spark.Awake charge 9", "spark.OnEnable charge 9",
                                             "spark.Start charge 9"}));
    EXPECT_EQ(spark->hits, 1);
    EXPECT_EQ(world.GetEngine().FindObjectsOfType<Spark>(), std::vector<Spark*>{spark});
}

TEST_F(ObjectPoolTest, OnlyTreesThatKeptTheirTemplatesShapeAreKept) {
    const std::vector<std::pair<const char*, std::function<void(GameObject&)>>> lives = {
        {"as spawned", [](GameObject&) {}},
        {"a part added", [](GameObject& copy) { copy.AddComponent<Glow>(); }},
        {"a part removed", [](GameObject& copy) { Object::DestroyImmediate(copy.GetComponent<Spark>()); }},
        {"a child removed",
         [](GameObject& copy) {
             Object::DestroyImmediate(copy.GetTransform()->GetChild(0)->GetGameObject());
         }},
        {"a child taken away",
         [](GameObject& copy) { copy.GetTransform()->GetChild(0)->SetParent(nullptr); }},
        {"a child added", [this](GameObject& copy) { world.CreateObject("extra", copy.GetTransform()); }},
    };
    for (const auto& [life, change] : lives) {
        SCOPED_TRACE(life);
        GameObject* copy = Spawn();
        world.Step();
        change(*copy);
        // Counted after the spawn, because the spawn may itself take a kept tree off the shelf.
        const size_t before = Kept();
        Object::Destroy(copy);
        world.Step();
        EXPECT_EQ(Kept(), std::string(life) == "as spawned" ? before + 1 : before);
        // Whatever was kept serves the next spawn, which then has the template's shape.
        GameObject* next = Spawn();
        EXPECT_EQ(Nodes(*next).size(), Nodes(*original).size());
        Object::DestroyImmediate(next);
        world.Step();
    }
}

TEST_F(ObjectPoolTest, ATreeIsTakenUpOnlyOnceEveryCallbackOfItsRemovalHasReturned) {
    // Removes a copy and spawns another within one Update. The removed tree is not yet free at
    // that point, so the spawn must build a new one, and the old one is kept only by the end of
    // the Step. Clearing removed prevents a repeat in later frames.
    struct Respawner : Behaviour {
        GameObject* from = nullptr;
        GameObject* removed = nullptr;
        GameObject* spawned = nullptr;
        void Update() override {
            if (!removed) return;
            Object::DestroyImmediate(removed);
            spawned = Object::Instantiate(*from);
            removed = nullptr;
        }
    };
    GameObject* copy = Spawn();
    auto* respawner = world.CreateObject("respawner")->AddComponent<Respawner>();
    respawner->from = original;
    respawner->removed = copy;
    world.Step();
    EXPECT_NE(respawner->spawned, copy);
    EXPECT_EQ(Kept(), 1u);
}

TEST_F(ObjectPoolTest, ATemplateThatChangedShapeGetsANewCopy) {
    GameObject* kept = SpawnAndRemove();
    ASSERT_EQ(Kept(), 1u);
    // The tree already kept has no Glow, so it no longer matches the template.
    original->AddComponent<Glow>()->Strength = 2.0f;
    GameObject* copy = Spawn();
    EXPECT_NE(copy, kept);
    ASSERT_NE(copy->GetComponent<Glow>(), nullptr);
    EXPECT_FLOAT_EQ(copy->GetComponent<Glow>()->Strength, 2.0f);
    EXPECT_EQ(Kept(), 0u) << "the misshapen tree is dropped";
}

TEST_F(ObjectPoolTest, KeptTreesOfARemovedTemplateAreLetGo) {
    // An ordinary object in the world can be the source of copies too, and its copies are kept in
    // the same way.
    GameObject* scenery = world.CreateObject("scenery");
    scenery->AddComponent<Glow>();
    GameObject* copy = Object::Instantiate(*scenery);
    world.Step();
    Object::Destroy(copy);
    world.Step();
    ASSERT_EQ(world.GetEngine().Pool().KeptTrees(*scenery), 1u);
    Object::Destroy(scenery);
    world.Step();
    SpawnAndRemove();  // parking again clears out the shelves of templates that are gone
    // Without an argument the trees of all templates are counted; the one left belongs to the
    // spark.
    EXPECT_EQ(world.GetEngine().Pool().KeptTrees(), 1u);
}

}  // namespace
}  // namespace engine
