/*
 * Drives navigation agents through a simulated world and checks where they end up, how they turn
 * and what they report. The fixture adds a physics module and a navigation module to a test
 * engine, box colliders supply the walkable geometry, and a build turns the active scene into a
 * mesh. Tests therefore place floor and walls before building, then create agents, give them
 * destinations and step the world, since agents move while it steps. Results are read from the
 * agent's transform, its path state and the captured log.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Math.h"
#include "engine/navigation/NavMesh.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/navigation/NavMeshSystem.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "tests/support/TestWorld.h"

namespace engine {
namespace {

class NavMeshAgentTest : public ::testing::Test {
protected:
    NavMeshAgentTest() {
        world.GetEngine().AddModule(std::make_unique<PhysicsWorld>());
        world.GetEngine().AddModule(std::make_unique<NavMeshSystem>());
    }

    NavMeshSystem& Navigation() { return *world.GetEngine().GetModule<NavMeshSystem>(); }

    // The size goes to the collider and the transform is left unscaled, so a box reaches half its
    // size to either side of the given position.
    void Box(const Vector3& position, const Vector3& size) {
        GameObject* object = world.CreateObject("box");
        object->GetTransform()->SetPosition(position);
        object->AddComponent<BoxCollider>()->Size = size;
    }

    // A square floor of the given side with its top at y = 0.
    void Floor(float side) { Box(Vector3(0.0f, -0.5f, 0.0f), Vector3(side, 1.0f, side)); }

    // Reads the scene as it stands at the call, so boxes have to be placed first. The result is
    // false when no mesh could be made.
    bool BuildMesh() { return Navigation().Build(*world.GetEngine().ActiveScene(), NavMeshBuildSettings{}); }

    NavMeshAgent* Agent(const Vector3& position) {
        GameObject* object = world.CreateObject("agent");
        object->GetTransform()->SetPosition(position);
        return object->AddComponent<NavMeshAgent>();
    }

    // Measures in the ground plane and drops y, so a small height difference between the mesh
    // surface and the floor does not count as distance from the goal.
    static float Flat(const Vector3& a, const Vector3& b) {
        return glm::length(Vector2(a.x - b.x, a.z - b.z));
    }

    TestWorld world;
};

TEST_F(NavMeshAgentTest, WalksAroundAWallAndReportsTheDistanceLeft) {
    Floor(20.0f);
    // The wall covers x from -6 to 6 and z from -0.25 to 0.25. The floor reaches x = 10 on both
    // sides, which leaves an opening of 4 at either end of the wall.
    Box(Vector3(0.0f, 1.0f, 0.0f), Vector3(12.0f, 2.0f, 0.5f));
    ASSERT_TRUE(BuildMesh());
    NavMeshAgent* agent = Agent(Vector3(0.0f, 0.0f, -5.0f));
    ASSERT_TRUE(agent->SetDestination(Vector3(0.0f, 0.0f, 5.0f)));
    world.StepSeconds(0.2f);
    EXPECT_FALSE(agent->PathPending());
    EXPECT_TRUE(agent->HasPath());
    // Rounding the wall's end at x = 6 takes two legs of sqrt(36 + 25), about 7.8 each, so about
    // 15.6 in total. Keeping clear of the corner adds a little and the 0.2 seconds already walked
    // take some off, hence the band from 14 to 18.
    EXPECT_GT(agent->RemainingDistance(), 14.0f) << "the way round is longer than the 10 straight through";
    EXPECT_LT(agent->RemainingDistance(), 18.0f);

    bool crossedTheWall = false;
    float previous = agent->RemainingDistance();
    bool shrinking = true;
    for (int frame = 0; frame < 60 * 10; ++frame) {
        world.Step();
        const Vector3 at = agent->GetTransform()->Position();
        // Tested each frame, because the end position alone would not show a shortcut. The z band
        // of 0.5 is wider than the wall's half thickness of 0.25, so brushing along its face
        // within x = 6 counts as well.
        crossedTheWall |= std::abs(at.z) < 0.5f && std::abs(at.x) < 6.0f;
        // The comparison is with the frame before, not with the start, and one rise above 0.05
        // clears the flag for good. The small slack allows for jitter while the path is followed.
        shrinking &= agent->RemainingDistance() <= previous + 0.05f;
        previous = agent->RemainingDistance();
    }
    EXPECT_FALSE(crossedTheWall);
    EXPECT_TRUE(shrinking);
    EXPECT_LT(Flat(agent->GetTransform()->Position(), Vector3(0.0f, 0.0f, 5.0f)), 0.3f);
    EXPECT_LT(agent->RemainingDistance(), 0.3f);
    EXPECT_NEAR(agent->Velocity().x, 0.0f, 0.1f);
}

TEST_F(NavMeshAgentTest, AnAgentThatArrivedLeavesItsObjectUntouched) {
    Floor(20.0f);
    ASSERT_TRUE(BuildMesh());
    NavMeshAgent* agent = Agent(Vector3(0.0f, 0.0f, -2.0f));
    ASSERT_TRUE(agent->SetDestination(Vector3(0.0f, 0.0f, 2.0f)));
    const Transform& transform = *agent->GetTransform();
    uint64_t stamp = transform.WorldChangeStamp();
    world.StepSeconds(1.0f);
    // Proves that the stamp reacts to walking. Without this the equality at the end could hold for
    // a stamp that does not change at all.
    EXPECT_NE(transform.WorldChangeStamp(), stamp) << "walking moves it";
    world.StepSeconds(3.0f);
    // The comparison below means something only for an agent that has finished, so the test stops
    // here if the walk of 4 units is not done.
    ASSERT_LT(agent->RemainingDistance(), 0.3f);
    stamp = transform.WorldChangeStamp();
    world.StepSeconds(1.0f);
    EXPECT_EQ(transform.WorldChangeStamp(), stamp);
}

TEST_F(NavMeshAgentTest, TurnsTowardsItsDirectionOfTravelAtItsTurnRate) {
    Floor(20.0f);
    ASSERT_TRUE(BuildMesh());
    NavMeshAgent* agent = Agent(Vector3(0.0f, 0.0f, 0.0f));
    // At 90 degrees a second, half a second allows 45 degrees, and the upper bound of 46 leaves
    // one degree of slack. After two seconds the allowance is 180 degrees, more than the quarter
    // turn needs, so the facing must have settled on +X.
    agent->AngularSpeed = 90.0f;
    agent->SetDestination(Vector3(8.0f, 0.0f, 0.0f));  // +X: a quarter turn from facing +Z
    world.StepSeconds(0.5f);
    const float turned = Math::Angle(agent->GetTransform()->Rotation(), QuaternionIdentity());
    EXPECT_GT(turned, 20.0f);
    EXPECT_LT(turned, 46.0f) << "no faster than 90 degrees a second";
    world.StepSeconds(1.5f);
    EXPECT_NEAR(Math::Angle(agent->GetTransform()->Rotation(), Math::Euler(0.0f, 90.0f, 0.0f)), 0.0f, 2.0f);
}

TEST_F(NavMeshAgentTest, WithoutRotationUpdatesItWalksAndLeavesTheFacingAlone) {
    Floor(20.0f);
    ASSERT_TRUE(BuildMesh());
    NavMeshAgent* agent = Agent(Vector3(0.0f, 0.0f, 0.0f));
    agent->UpdateRotation = false;
    // Travel towards +X would ask for a yaw of 90 degrees. A yaw of -135 is 135 degrees away from
    // that, so any turning towards the path would show up clearly.
    const Quaternion aimed = Math::Euler(0.0f, -135.0f, 0.0f);
    agent->GetTransform()->SetRotation(aimed);
    agent->SetDestination(Vector3(6.0f, 0.0f, 0.0f));
    world.StepSeconds(3.0f);
    EXPECT_GT(agent->GetTransform()->Position().x, 5.0f);
    EXPECT_LT(Math::Angle(agent->GetTransform()->Rotation(), aimed), 0.01f);
}

TEST_F(NavMeshAgentTest, TwentyAgentsCrossWithoutPassingThroughEachOther) {
    Floor(30.0f);
    ASSERT_TRUE(BuildMesh());
    std::vector<NavMeshAgent*> agents;
    for (int i = 0; i < 10; ++i) {
        // Columns run from x = -9 to x = 9 in steps of 2, with one agent at z = -8 and one at z =
        // 8. Each goes to the point mirrored through the origin, for example (-9, -8) to (9, 8),
        // so the straight lines all meet in the middle and avoidance is forced.
        const float x = -9.0f + 2.0f * static_cast<float>(i);
        for (float side : {-1.0f, 1.0f}) {
            NavMeshAgent* agent = Agent(Vector3(x, 0.0f, 8.0f * side));
            agent->SetDestination(Vector3(-x, 0.0f, -8.0f * side));
            agents.push_back(agent);
        }
    }
    // Starts above any distance possible on this floor, whose diagonal is about 42, so the first
    // pair measured replaces it.
    float closest = 100.0f;
    for (int frame = 0; frame < 60 * 20; ++frame) {
        world.Step();
        for (size_t a = 0; a < agents.size(); ++a) {
            // Starting at a + 1 compares each pair once and keeps an agent from being measured
            // against itself, which would give 0.
            for (size_t b = a + 1; b < agents.size(); ++b) {
                closest = std::min(closest, Flat(agents[a]->GetTransform()->Position(),
                                                 agents[b]->GetTransform()->Position()));
            }
        }
    }
    // Two circles of radius 0.5 touch at a centre distance of 1.0, so the bound lets a crowded
    // pair squeeze together by up to 0.3.
    EXPECT_GT(closest, 0.7f) << "two agents of radius 0.5 overlapped";
    int arrived = 0;
    for (const NavMeshAgent* agent : agents)
        arrived += Flat(agent->GetTransform()->Position(), agent->Destination()) < 1.0f;
    // Two of the twenty may still be short of their goal when time runs out.
    EXPECT_GE(arrived, 18);
}

TEST_F(NavMeshAgentTest, ACrowdGrowsForMoreAgentsAndTheWalkingKeepOn) {
    Floor(40.0f);
    ASSERT_TRUE(BuildMesh());
    NavMeshAgent* walker = Agent(Vector3(-15.0f, 0.0f, -15.0f));
    ASSERT_TRUE(walker->SetDestination(Vector3(15.0f, 0.0f, -15.0f)));
    world.StepSeconds(1.0f);
    // Taken just before the others join. No step runs between this and the comparison below, so
    // the velocity has to match exactly, without a tolerance.
    const Vector3 pace = walker->Velocity();
    ASSERT_GT(glm::length(pace), 1.0f);

    std::vector<NavMeshAgent*> standing;
    // A grid of ten by ten at a spacing of 2.4, starting at (-12, -6). Agent 37 is in column 7 and
    // row 3, at x = 4.8 and z = 1.2. The nearest row is 9 units from the walker's line at z = -15,
    // so the grid does not hold it up.
    for (int i = 0; i < 100; ++i)
        standing.push_back(Agent(Vector3(-12.0f + 2.4f * static_cast<float>(i % 10), 0.0f,
                                         -6.0f + 2.4f * static_cast<float>(i / 10))));
    for (const NavMeshAgent* agent : standing) EXPECT_TRUE(agent->IsOnNavMesh());
    EXPECT_EQ(walker->Velocity(), pace) << "the move to a larger crowd keeps its pace";
    // Either state is accepted, as the path may have to be found again after the move. Having
    // neither would mean that the errand was lost.
    EXPECT_TRUE(walker->HasPath() || walker->PathPending());
    world.StepSeconds(10.0f);
    EXPECT_LT(Flat(walker->GetTransform()->Position(), Vector3(15.0f, 0.0f, -15.0f)), 0.3f);
    EXPECT_FALSE(world.Logs().Contains(LogLevel::Warning, "the crowd is full"));

    // 101 agents now; the crowd takes 256 at most.
    for (int i = 0; i < 155; ++i) EXPECT_TRUE(Agent(Vector3(0.0f, 0.0f, 18.0f))->IsOnNavMesh());
    // One walker, 100 standing and 155 more make 256, so this is the first agent past the limit.
    // It is still created, but it is not on the mesh and a warning is logged.
    EXPECT_FALSE(Agent(Vector3(0.0f, 0.0f, 18.0f))->IsOnNavMesh());
    EXPECT_TRUE(world.Logs().Contains(LogLevel::Warning, "the crowd is full (256 agents)"));
}

TEST_F(NavMeshAgentTest, DestinationsOffTheMeshGoToItsNearestPointOrNowhere) {
    Floor(20.0f);
    ASSERT_TRUE(BuildMesh());
    NavMeshAgent* agent = Agent(Vector3(0.0f, 0.0f, 0.0f));
    ASSERT_TRUE(agent->SetDestination(Vector3(0.0f, 3.0f, 30.0f)));
    // The floor ends at z = 10 and the point asked for lies 20 units beyond it and 3 above. The
    // destination is moved onto the mesh, which ends a little inside the edge, and the call still
    // succeeds.
    EXPECT_LT(agent->Destination().z, 10.0f);
    EXPECT_GT(agent->Destination().z, 8.5f);
    EXPECT_NEAR(agent->Destination().y, 0.0f, 0.3f);

    const Vector3 before = agent->GetTransform()->Position();
    // Cleared so that the warning looked for below can come only from the refused call.
    world.Logs().Clear();
    EXPECT_FALSE(agent->SetDestination(Vector3(0.0f, 0.0f, 500.0f)));
    EXPECT_TRUE(world.Logs().Contains(LogLevel::Warning, "no way to the destination"));
    world.StepSeconds(1.0f);
    EXPECT_LT(Flat(agent->GetTransform()->Position(), before), 0.2f);
    // A refused destination also replaces the earlier one near the floor's edge. Otherwise the
    // agent would have walked off towards that during the second stepped above.
    EXPECT_LT(Flat(agent->Destination(), before), 0.2f) << "the agent's errand is where it stands";
}

TEST_F(NavMeshAgentTest, AnAgentMadeBeforeTheMeshJoinsItWhenBuilt) {
    Floor(20.0f);
    NavMeshAgent* agent = Agent(Vector3(-5.0f, 0.0f, 0.0f));
    // The call reports false because there is no mesh yet, but the destination is remembered. Once
    // the mesh is built the agent walks to x = 5 without being told again.
    EXPECT_FALSE(agent->SetDestination(Vector3(5.0f, 0.0f, 0.0f)));
    EXPECT_FALSE(agent->IsOnNavMesh());
    world.Step(5);
    ASSERT_TRUE(BuildMesh());
    EXPECT_TRUE(agent->IsOnNavMesh());
    world.StepSeconds(5.0f);
    EXPECT_LT(Flat(agent->GetTransform()->Position(), Vector3(5.0f, 0.0f, 0.0f)), 0.3f);
}

TEST_F(NavMeshAgentTest, StoppingAndWarping) {
    Floor(20.0f);
    ASSERT_TRUE(BuildMesh());
    NavMeshAgent* agent = Agent(Vector3(-5.0f, 0.0f, 0.0f));
    agent->StoppingDistance = 2.0f;
    agent->SetDestination(Vector3(5.0f, 0.0f, 0.0f));
    world.StepSeconds(1.0f);
    agent->SetIsStopped(true);
    // Gives the agent half a second to come to rest before its position is taken as the reference.
    world.StepSeconds(0.5f);
    const Vector3 held = agent->GetTransform()->Position();
    world.StepSeconds(1.0f);
    EXPECT_LT(Flat(agent->GetTransform()->Position(), held), 0.05f);
    // Resuming needs no new destination. The agent carries on towards x = 5 and comes to rest near
    // x = 3, which is 2 short of it.
    agent->SetIsStopped(false);
    world.StepSeconds(5.0f);
    EXPECT_NEAR(Flat(agent->GetTransform()->Position(), Vector3(5.0f, 0.0f, 0.0f)), 2.0f, 0.5f)
        << "stops short by the stopping distance";

    // The target is 0.5 above the floor and still accepted. Warping drops the path, and the half
    // second stepped afterwards shows that the agent does not set off for its old destination.
    EXPECT_TRUE(agent->Warp(Vector3(-7.0f, 0.5f, 7.0f)));
    EXPECT_LT(Flat(agent->GetTransform()->Position(), Vector3(-7.0f, 0.0f, 7.0f)), 0.01f);
    EXPECT_FALSE(agent->HasPath());
    world.StepSeconds(0.5f);
    EXPECT_LT(Flat(agent->GetTransform()->Position(), Vector3(-7.0f, 0.0f, 7.0f)), 0.05f);
}

TEST_F(NavMeshAgentTest, SamplePositionFindsTheMeshNearAPoint) {
    Floor(20.0f);
    ASSERT_TRUE(BuildMesh());
    const NavMeshHit hit = NavMesh::SamplePosition(Vector3(3.0f, 1.0f, 3.0f), 2.0f);
    ASSERT_TRUE(hit.Hit);
    EXPECT_NEAR(hit.Position.y, 0.0f, 0.3f);
    // The second argument limits the search. A point 1 above the floor is within 2 of the mesh,
    // while a point 10 above it is not.
    EXPECT_FALSE(NavMesh::SamplePosition(Vector3(3.0f, 10.0f, 3.0f), 2.0f).Hit);
}

TEST_F(NavMeshAgentTest, BuildWithoutGeometryWarnsAndKeepsNoMesh) {
    // The scene holds no boxes here, so the build has nothing to work on. It reports this by its
    // result and a warning, not by an exception.
    EXPECT_FALSE(BuildMesh());
    EXPECT_FALSE(Navigation().IsBuilt());
    EXPECT_TRUE(world.Logs().Contains(LogLevel::Warning, "Navigation mesh not built"));
}

}  // namespace
}  // namespace engine
