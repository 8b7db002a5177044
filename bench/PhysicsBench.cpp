// Physics and navigation costs against the frame budget: closest-hit rays into a level, one
// simulation step of a skirmish's bodies and bullets, fallen fighters' ragdolls, a level's navmesh
// build and a crowd update.
#include <benchmark/benchmark.h>

#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <memory>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Random.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/navigation/NavMeshSystem.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CharacterJoint.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "tests/support/TestWorld.h"

namespace engine {
namespace {

// A small world with physics and navigation for one benchmark. Both modules are added in the
// constructor, because Physics() and Navigation() dereference what GetModule returns without a
// check.
class Arena {
public:
    Arena() {
        world.GetEngine().AddModule(std::make_unique<PhysicsWorld>());
        world.GetEngine().AddModule(std::make_unique<NavMeshSystem>());
    }

    // The position is the centre of the box, so a box standing on the floor needs half its height
    // as y.
    GameObject* Box(const Vector3& position, const Vector3& size) {
        GameObject* object = world.CreateObject("box");
        object->GetTransform()->SetPosition(position);
        object->AddComponent<BoxCollider>()->Size = size;
        return object;
    }

    // A 60 x 60 floor with its top at y = 0 and `count` pillars scattered on it.
    void Map(int count) {
        Box(Vector3(0.0f, -0.5f, 0.0f), Vector3(60.0f, 1.0f, 60.0f));
        for (int i = 0; i < count; ++i) {
            // Pillars reach from y = 0 to 2. Their centres stay within 27 and their half widths
            // within 1.5, so they end at 28.5 at the furthest, inside the floor's edge at 30.
            Box(Vector3(Random::Shared().Range(-27.0f, 27.0f), 1.0f, Random::Shared().Range(-27.0f, 27.0f)),
                Vector3(Random::Shared().Range(1.0f, 3.0f), 2.0f, Random::Shared().Range(1.0f, 3.0f)));
        }
    }

    PhysicsWorld& Physics() { return *world.GetEngine().GetModule<PhysicsWorld>(); }
    NavMeshSystem& Navigation() { return *world.GetEngine().GetModule<NavMeshSystem>(); }

    TestWorld world{42};
};

// One static mesh holds the floor and all the boxes, so each ray searches a single large collider
// and not many small ones.
void BM_RaycastClosestHitIntoLevelMesh(benchmark::State& state) {
    Arena arena;
    GameObject* level = arena.world.CreateObject("level");
    auto* mesh = level->AddComponent<MeshCollider>();
    const Matrix4 identity(1.0f);
    BoxCollider::AppendBox(glm::translate(identity, Vector3(0.0f, -0.5f, 0.0f)), Vector3(60.0f, 1.0f, 60.0f),
                           mesh->Vertices, mesh->Indices);
    // Three indices make a triangle; boxes are added until there are at least 2000, and the last
    // one may go past that. The exact number is reported as a counter.
    while (mesh->Indices.size() / 3 < 2000) {
        const Vector3 at(Random::Shared().Range(-28.0f, 28.0f), 1.0f, Random::Shared().Range(-28.0f, 28.0f));
        BoxCollider::AppendBox(glm::translate(identity, at), Vector3(1.0f, 2.0f, 1.0f), mesh->Vertices,
                               mesh->Indices);
    }
    // Origins and directions are drawn beforehand, so the timed loop does not pay for random
    // numbers or trigonometry.
    std::vector<std::pair<Vector3, Vector3>> rays;
    for (int i = 0; i < 256; ++i) {
        const float angle = Random::Shared().Range(0.0f, 6.2831f);
        // Rays start at 1.2, below the boxes' top at 2, and sink by 0.02 per unit travelled across
        // the floor. They would meet the floor only after 60 units, so many end at a box or leave
        // over the edge.
        rays.emplace_back(
            Vector3(Random::Shared().Range(-25.0f, 25.0f), 1.2f, Random::Shared().Range(-25.0f, 25.0f)),
            Vector3(std::cos(angle), -0.02f, std::sin(angle)));
    }
    // Brings the colliders up to date before the first timed ray.
    Physics::SyncTransforms();
    size_t next = 0;
    int hits = 0;
    for (auto _ : state) {
        // There are 256 rays, a power of two, so the mask wraps the index: after 255 comes 0
        // again.
        const auto& [origin, direction] = rays[next++ & 255];
        RaycastHit hit;
        hits += Physics::Raycast(origin, direction, hit);
        benchmark::DoNotOptimize(hit);
    }
    state.counters["triangles"] = static_cast<double>(mesh->Indices.size() / 3);
    // Tells how many rays met something; a change in the timing means little if this share has
    // moved as well.
    state.counters["hitShare"] = static_cast<double>(hits) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_RaycastClosestHitIntoLevelMesh);

void BM_StepThirtyBodiesAndTenBullets(benchmark::State& state) {
    Arena arena;
    arena.Map(12);
    std::vector<Rigidbody*> bullets;
    for (int i = 0; i < 30; ++i) {
        GameObject* crate =
            arena.Box(Vector3(Random::Shared().Range(-20.0f, 20.0f), Random::Shared().Range(1.0f, 6.0f),
                              Random::Shared().Range(-20.0f, 20.0f)),
                      Vector3(0.8f));
        crate->AddComponent<Rigidbody>()->Mass = 5.0f;
    }
    for (int i = 0; i < 10; ++i) {
        GameObject* bullet = arena.world.CreateObject("bullet");
        bullet->AddComponent<SphereCollider>()->Radius = 0.03f;
        auto* body = bullet->AddComponent<Rigidbody>();
        body->Mass = 0.02f;
        // At 400 units a second a bullet covers 8 units in a step of 0.02 s, while a pillar is at
        // most 3 deep. Checking only the end positions could miss it altogether.
        body->CollisionDetectionMode = CollisionDetectionMode::Continuous;
        bullets.push_back(body);
    }
    // Puts the same ten bullets back at the start line, so the number of bodies stays constant
    // however long the benchmark runs. At z = -29 they start on the floor's edge strip, in front
    // of the nearest possible pillar face at -28.5.
    const auto fire = [&] {
        for (Rigidbody* bullet : bullets) {
            bullet->GetTransform()->SetPosition(Vector3(Random::Shared().Range(-20.0f, 20.0f), 1.0f, -29.0f));
            bullet->SetVelocity(Vector3(Random::Shared().Range(-20.0f, 20.0f), 0.0f, 400.0f));
        }
    };
    fire();
    PhysicsWorld& physics = arena.Physics();
    for (int i = 0; i < 100; ++i) physics.FixedStep(0.02f);  // let the crates settle
    int step = 0;
    for (auto _ : state) {
        // Fires again every tenth step, which is 0.2 s or up to 80 units of flight, enough to
        // cross the 60 units of floor. Without it the later steps would have no fast bullets in
        // them.
        if (++step % 10 == 0) fire();
        physics.FixedStep(0.02f);
    }
}
BENCHMARK(BM_StepThirtyBodiesAndTenBullets)->Unit(benchmark::kMicrosecond);

// Ten fighters killed at once, their bones thrown and falling for the 3 s a body lies, with the
// hip, neck and shoulder joints (argument 1) or as loose parts (0).
void BM_TenRagdollsFallFor3Seconds(benchmark::State& state) {
    struct Bone {
        const char* Name;
        Vector3 Position, Size, Anchor;
        float Mass;
    };
    // Positions are box centres relative to the fighter's feet. The legs reach up to 0.9 and the
    // body down to 0.82, so the two overlap slightly, and each arm's inner side at 0.25 touches
    // the body's. The body has to stay first, since the other parts are joined to it.
    const Bone bones[] = {{"Body", {0, 1.12f, 0}, {0.5f, 0.6f, 0.3f}, {0, 0, 0}, 12},
                          {"Legs", {0, 0.45f, 0}, {0.42f, 0.9f, 0.25f}, {0, 0.42f, 0}, 8},
                          {"Head", {0, 1.62f, 0}, {0.3f, 0.3f, 0.3f}, {0, -0.18f, 0}, 4},
                          {"ArmLeft", {-0.32f, 1.1f, 0}, {0.14f, 0.55f, 0.16f}, {0, 0.27f, 0}, 3},
                          {"ArmRight", {0.32f, 1.1f, 0}, {0.14f, 0.55f, 0.16f}, {0, 0.27f, 0}, 3}};
    const bool jointed = state.range(0) != 0;
    for (auto _ : state) {
        // Each iteration needs fresh, standing fighters, so the world is built again off the
        // clock.
        state.PauseTiming();
        auto arena = std::make_unique<Arena>();
        arena->Map(12);
        std::vector<Rigidbody*> all;
        for (int fighter = 0; fighter < 10; ++fighter) {
            Transform* root = arena->world.CreateObject("fighter")->GetTransform();
            // Ten fighters stand in a row 4 apart, from x = -20 to 16.
            root->SetPosition(Vector3(-20.0f + 4.0f * static_cast<float>(fighter), 0.0f, 0.0f));
            Rigidbody* body = nullptr;
            for (const Bone& bone : bones) {
                GameObject* part = arena->world.CreateObject(bone.Name, root);
                part->GetTransform()->SetLocalPosition(bone.Position);
                part->AddComponent<BoxCollider>()->Size = bone.Size;
                auto* rigid = part->AddComponent<Rigidbody>();
                rigid->Mass = bone.Mass;
                // The parts are held still while the fighter is put together and through the first
                // step; they are released together further down.
                rigid->IsKinematic = true;
                rigid->UseGravity = false;
                all.push_back(rigid);
                // The first part becomes the one the others connect to and gets no joint itself.
                if (!body) {
                    body = rigid;
                } else if (jointed) {
                    auto* joint = part->AddComponent<CharacterJoint>();
                    joint->ConnectedBody = body;
                    joint->Anchor = bone.Anchor;
                    joint->Axis = Vector3(0.0f, 1.0f, 0.0f);
                    joint->SwingAxis = Vector3(1.0f, 0.0f, 0.0f);
                }
            }
        }
        PhysicsWorld& physics = arena->Physics();
        // One step with everything held still, so the cost of taking in the new bodies is not part
        // of the fall.
        physics.FixedStep(0.02f);
        for (Rigidbody* rigid : all) {
            rigid->IsKinematic = false;
            rigid->UseGravity = true;
        }
        Physics::SyncTransforms();
        // Pushed only after every part has been released, and each with the same impulse whatever
        // its mass.
        for (Rigidbody* rigid : all) rigid->AddForce(Vector3(0.0f, 0.0f, 40.0f), ForceMode::Impulse);
        state.ResumeTiming();
        // 150 steps of 0.02 s are the 3 s of the fall, so the figure is for the whole fall and not
        // for one step.
        for (int step = 0; step < 150; ++step) physics.FixedStep(0.02f);
        state.PauseTiming();
        // Taking the world down is kept off the clock too.
        arena.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_TenRagdollsFallFor3Seconds)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_BuildNavMeshSixtyByFortyObstacles(benchmark::State& state) {
    Arena arena;
    arena.Map(40);
    const Scene& scene = *arena.world.GetEngine().ActiveScene();
    // The map stays the same, so every iteration builds the whole mesh again from the same 40
    // pillars and floor.
    for (auto _ : state) benchmark::DoNotOptimize(arena.Navigation().Build(scene, NavMeshBuildSettings{}));
}
BENCHMARK(BM_BuildNavMeshSixtyByFortyObstacles)->Unit(benchmark::kMillisecond);

void BM_CrowdOfTwentyAgentsPerFrame(benchmark::State& state) {
    Arena arena;
    arena.Map(20);
    // The mesh has to exist before the agents, because their starting points and destinations are
    // sampled from it.
    arena.Navigation().Build(*arena.world.GetEngine().ActiveScene(), NavMeshBuildSettings{});
    std::vector<NavMeshAgent*> agents;
    // A random point may fall inside a pillar, so it is moved to a nearby place on the mesh,
    // searched for with a distance of 4.
    const auto somewhere = [&] {
        return arena.Navigation()
            .SamplePosition(
                Vector3(Random::Shared().Range(-28.0f, 28.0f), 0.0f, Random::Shared().Range(-28.0f, 28.0f)),
                4.0f)
            .Position;
    };
    for (int i = 0; i < 20; ++i) {
        GameObject* bot = arena.world.CreateObject("bot");
        bot->GetTransform()->SetPosition(somewhere());
        agents.push_back(bot->AddComponent<NavMeshAgent>());
        agents.back()->SetDestination(somewhere());
    }
    NavMeshSystem& navigation = arena.Navigation();
    for (auto _ : state) {
        navigation.Advance(1.0f / 60.0f);
        for (NavMeshAgent* agent : agents) {
            // An agent still waiting for its path is left alone; one that is nearly there gets a
            // new goal, so the crowd does not come to rest and the cost per frame stays that of
            // moving agents. Choosing the goal is part of the timed work.
            if (!agent->PathPending() && agent->RemainingDistance() < 1.0f)
                agent->SetDestination(somewhere());
        }
    }
}
BENCHMARK(BM_CrowdOfTwentyAgentsPerFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace engine
