/*
 * Checks what Object::Instantiate carries over from an object tree and when the copy comes to
 * life. Weapon holds one field of each kind that matters, RegisterTypes tells the Registry about
 * them, and the tests compare a copy with its original. References into the copied tree must point
 * at the copy's own objects, while references out of it stay as they were. The later tests cover
 * the order of Awake, Start and Update, and originals that are templates or inactive.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Engine.h"
#include "engine/core/Registry.h"
#include "tests/support/TestWorld.h"

namespace engine {
namespace {

struct Loot {
    int coins = 0;
    std::vector<float> weights;
};

enum class Team { Red, Blue };

// Apart from the registered fields, notReflected, awakeCount and seenMuzzleAtAwake are left out of
// RegisterTypes, so a copy begins with their defaults.
class Weapon : public Behaviour {
public:
    int ammo = 30;
    float spread = 0.05f;
    std::string label = "rifle";
    Team team = Team::Red;
    Vector3 offset{0.0f};
    Ref<GameObject> muzzle;
    Ref<Transform> holster;
    Ref<Weapon> backup;
    std::vector<Ref<GameObject>> parts;
    Loot loot;
    int awakeCount = 0;
    int notReflected = 7;

    void Awake() override {
        ++awakeCount;
        // Records whether the reference was already filled in when Awake ran, which cannot be told
        // afterwards.
        seenMuzzleAtAwake = muzzle.Get() != nullptr;
    }
    bool seenMuzzleAtAwake = false;
};

// SetUp calls this before each test, so the same names are registered again within one process.
void RegisterTypes() {
    Registry& registry = Registry::Instance();
    registry.Enum<Team>({{"Red", Team::Red}, {"Blue", Team::Blue}});
    registry.Record<Loot>("Loot").Field("coins", &Loot::coins).Field("weights", &Loot::weights);
    registry.Component<Weapon>("Weapon")
        .Field("ammo", &Weapon::ammo)
        .Field("spread", &Weapon::spread)
        .Field("label", &Weapon::label)
        .Field("team", &Weapon::team)
        .Field("offset", &Weapon::offset)
        .Field("muzzle", &Weapon::muzzle)
        .Field("holster", &Weapon::holster)
        .Field("backup", &Weapon::backup)
        .Field("parts", &Weapon::parts)
        .Field("loot", &Weapon::loot);
}

class InstantiateTest : public ::testing::Test {
protected:
    void SetUp() override { RegisterTypes(); }
    TestWorld world;
};

TEST_F(InstantiateTest, CopiesReflectedFieldsAndRemapsReferencesInsideTheTree) {
    GameObject* outside = world.CreateObject("outside");
    // A second Weapon outside the tree shows that a reference is remapped by where its target sits
    // and not by its type.
    Weapon* external = outside->AddComponent<Weapon>();

    GameObject* original = world.CreateObject("gun");
    original->SetTag("Enemy");
    original->SetLayer(8);
    GameObject* muzzle = world.CreateObject("muzzle", original->GetTransform());
    muzzle->GetTransform()->SetLocalPosition({0.0f, 0.0f, 1.0f});
    auto* weapon = original->AddComponent<Weapon>();
    weapon->ammo = 12;
    weapon->spread = 0.25f;
    weapon->label = "smg";
    weapon->team = Team::Blue;
    weapon->offset = {1.0f, 2.0f, 3.0f};
    weapon->muzzle = muzzle;
    weapon->holster = outside->GetTransform();
    weapon->backup = external;
    // One entry lies inside the tree and one outside, so the list must be remapped element by
    // element.
    weapon->parts = {muzzle, outside};
    weapon->loot = {5, {0.5f, 1.5f}};
    // Differs from the default of 7, so the copy's value tells whether an unregistered field was
    // carried over.
    weapon->notReflected = 99;

    GameObject* copy = Object::Instantiate(*original, {10.0f, 0.0f, 0.0f}, QuaternionIdentity());
    auto* copied = copy->GetComponent<Weapon>();
    ASSERT_NE(copied, nullptr);
    EXPECT_EQ(copy->Tag(), "Enemy");
    EXPECT_EQ(copy->Layer(), 8);
    EXPECT_EQ(copied->ammo, 12);
    EXPECT_FLOAT_EQ(copied->spread, 0.25f);
    EXPECT_EQ(copied->label, "smg");
    EXPECT_EQ(copied->team, Team::Blue);
    EXPECT_EQ(copied->offset, Vector3(1.0f, 2.0f, 3.0f));
    EXPECT_EQ(copied->loot.coins, 5);
    EXPECT_EQ(copied->loot.weights, (std::vector<float>{0.5f, 1.5f}));
    EXPECT_EQ(copied->notReflected, 7);

    GameObject* copiedMuzzle = copy->GetTransform()->Find("muzzle")->GetGameObject();
    EXPECT_EQ(copied->muzzle.Get(), copiedMuzzle);
    EXPECT_EQ(copied->parts[0].Get(), copiedMuzzle);
    EXPECT_EQ(copied->parts[1].Get(), outside);
    EXPECT_EQ(copied->holster.Get(), outside->GetTransform());
    EXPECT_EQ(copied->backup.Get(), external);
    // The copy's root sits at (10, 0, 0) without rotation, and the muzzle's local offset of (0, 0,
    // 1) is added to that.
    EXPECT_EQ(copiedMuzzle->GetTransform()->Position(), Vector3(10.0f, 0.0f, 1.0f));
    // Fields were in place before Awake ran, and it ran once, inside the call.
    EXPECT_EQ(copied->awakeCount, 1);
    EXPECT_TRUE(copied->seenMuzzleAtAwake);
}

TEST_F(InstantiateTest, TheCopysStartRunsBeforeItsFirstUpdate) {
    // Counter is not registered, so its counts are not carried over: the original has already
    // started once, yet the copy begins at 0.
    struct Counter : Behaviour {
        int starts = 0, updates = 0, updatesBeforeStart = 0;
        void Start() override { ++starts; }
        void Update() override {
            if (starts == 0) ++updatesBeforeStart;
            ++updates;
        }
    };
    GameObject* original = world.CreateObject("counter");
    original->AddComponent<Counter>();
    world.Step();
    // Instantiating through a component hands back the matching component on the new object.
    Counter* copy = Object::Instantiate(*original->GetComponent<Counter>(), {}, QuaternionIdentity());
    EXPECT_EQ(copy->starts, 0);
    // One step has to run both Start and Update on the copy, in that order.
    world.Step();
    EXPECT_EQ(copy->starts, 1);
    EXPECT_EQ(copy->updates, 1);
    EXPECT_EQ(copy->updatesBeforeStart, 0);
}

TEST_F(InstantiateTest, TemplatesNeverRunAndCopiesLiveInTheActiveScene) {
    GameObject* original = world.GetEngine().CreateTemplate("template");
    auto* weapon = original->AddComponent<Weapon>();
    // Adding a component to a template does not wake it, unlike on an object in a scene.
    EXPECT_EQ(weapon->awakeCount, 0);
    EXPECT_FALSE(original->ActiveInHierarchy());
    GameObject* copy = Object::Instantiate(*original);
    EXPECT_EQ(copy->GetScene(), world.GetEngine().ActiveScene());
    EXPECT_EQ(copy->GetComponent<Weapon>()->awakeCount, 1);
    // The template's own Weapon is not found by the search, which leaves only the copy.
    EXPECT_TRUE(world.GetEngine().FindObjectsOfType<Weapon>().size() == 1);
}

TEST_F(InstantiateTest, CopyingAnInactiveTreeKeepsItAsleep) {
    GameObject* original = world.CreateObject("sleeping");
    original->AddComponent<Weapon>();
    original->SetActive(false);
    GameObject* copy = Object::Instantiate(*original);
    EXPECT_FALSE(copy->ActiveSelf());
    // The original's count is not copied, so 0 here means that the copy's own Awake has not run.
    EXPECT_EQ(copy->GetComponent<Weapon>()->awakeCount, 0);
}

}  // namespace
}  // namespace engine
