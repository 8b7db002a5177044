/*
 * Builds scenes from small map descriptions and inspects the resulting JSON. One test regenerates
 * an existing scene and follows the references from spawners to the new points, one measures the
 * generated stairs and ramp, and one feeds in descriptions that must be refused. The helpers
 * supply a minimal valid map, so that each test states only its pieces, and look up objects by
 * name.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "app/MapDescription.h"
#include "engine/core/ContentError.h"

namespace {

using engine::Json;

// Two commandos points, one enemy point and one patrol point: the reference checks below depend on
// these counts.
Json Map(Json pieces) {
    return {{"scene", "scenes/test.json"},
            {"name", "Test"},
            {"bounds", {{"size", {20, 20}}}},
            {"pieces", std::move(pieces)},
            {"commandos", {{-5, 0, -8, 0}, {5, 0, -8, 0}}},
            {"enemy", {{0, 0, 8, 180}}},
            {"patrol", {{0, 0, 0}}}};
}

// Searches the top level only, not children. The pointer leads into the scene passed in, so that
// scene must outlive it; null means that no object has the name.
const Json* Root(const Json& scene, const std::string& name) {
    for (const Json& object : scene["objects"]) {
        if (object.value("name", "") == name) return &object;
    }
    return nullptr;
}

// Regenerating keeps what has behaviour (match, spawners, player, HUD, cameras) and replaces the
// old level: its plain geometry, its prop instances and its point groups; spawners are pointed
// at the new points.
TEST(MapDescription, KeepsTheSceneObjectsWithBehaviourAndRepointsSpawners) {
    // Barrel and player are both template instances, yet only the barrel belongs to the level and
    // goes. The spawner starts out pointing at id 7 in the old patrol group, a reference that
    // would dangle once the group is replaced.
    const Json previous = {
        {"objects",
         {{{"name", "OldFloor"}, {"components", {{{"type", "BoxCollider"}}, {{"type", "MeshRenderer"}}}}},
          {{"instance", "templates/barrel.json"}, {"name", "OldBarrel"}},
          {{"instance", "templates/player.json"}, {"name", "Player"}},
          {{"name", "PatrolPoints"}, {"children", {{{"id", 7}, {"name", "P"}}}}},
          {{"name", "MapCamera"}, {"components", {{{"type", "Camera"}}}}},
          {{"name", "Respawner"},
           {"components", {{{"type", "PlayerRespawner"}, {"_spawnPoints", Json::array()}}}}},
          {{"id", 900},
           {"name", "Spawner"},
           {"components",
            {{{"type", "BotSpawner"}, {"_isCommandos", false}, {"_spawnPoints", {{{"ref", 7}}}}}}}}}}};
    const Json scene = MapDescription(Map(Json::array())).BuildScene(previous);
    const struct {
        const char* name;
        bool present;
    } cases[] = {{"OldFloor", false}, {"OldBarrel", false}, {"Player", true},    {"MapCamera", true},
                 {"Spawner", true},   {"Level", true},      {"KillPlane", true}, {"Air", true}};
    for (const auto& c : cases) EXPECT_EQ(Root(scene, c.name) != nullptr, c.present) << c.name;
    EXPECT_EQ(*Root(scene, "Player"), *Root(previous, "Player")) << "carried over as it stands";
    // Counted rather than looked up, because Root would find the first group and miss an old one
    // carried over beside the new.
    int patrolGroups = 0;
    for (const Json& object : scene["objects"])
        patrolGroups += object.value("name", "") == "PatrolPoints" ? 1 : 0;
    EXPECT_EQ(patrolGroups, 1);
    const Json& spawner = (*Root(scene, "Spawner"))["components"][0];
    const Json& enemy = *Root(scene, "EnemySpawnPoints");
    // The spawner is not a commandos one, so it gets the single enemy point. Its movement points
    // were absent before and must now refer to the patrol group.
    ASSERT_EQ(spawner["_spawnPoints"].size(), 1u);
    EXPECT_EQ(spawner["_spawnPoints"][0]["ref"], enemy["children"][0]["id"]);
    EXPECT_EQ(spawner["_movementPoints"][0]["ref"], (*Root(scene, "PatrolPoints"))["children"][0]["id"]);
    const Json& respawner = (*Root(scene, "Respawner"))["components"][0];
    const Json& commandos = *Root(scene, "CommandosSpawnPoints");
    // The respawner began with an empty list and must receive both commandos points, in the same
    // order.
    ASSERT_EQ(respawner["_spawnPoints"].size(), commandos["children"].size());
    EXPECT_EQ(respawner["_spawnPoints"][1]["ref"], commandos["children"][1]["id"]);
}

// Stairs climb in steps a walker can take; a ramp's top face meets its base and its top.
TEST(MapDescription, StairsStepWithinAClimbAndRampsReachTheirTop) {
    const Json scene = MapDescription(Map({{{"stairs", {0, 0, 0, 6}}, {"base", 0}, {"top", 3}},
                                           {{"ramp", {4, 0, 4, 9}}, {"base", 0}, {"top", 3}}}))
                           .BuildScene(Json());
    // The generated level may hold other pieces first, so the two described here are taken from
    // the end, in the order given.
    const Json& pieces = (*Root(scene, "Level"))["children"];
    const Json& stairs = pieces[pieces.size() - 2]["children"];
    float previousTop = 0.0f;
    for (const Json& step : stairs) {
        // A step's position is its centre, so its top is half its height above that. Each may rise
        // at most 0.3 m over the one before, starting from the base at 0, so a climb of 3 m takes
        // at least ten steps.
        const float top =
            step["transform"]["position"][1].get<float>() + step["transform"]["scale"][1].get<float>() * 0.5f;
        EXPECT_LE(top - previousTop, 0.3f + 1e-4f);
        previousTop = top;
    }
    EXPECT_NEAR(previousTop, 3.0f, 1e-4f);
    const Json& slab = pieces[pieces.size() - 1]["children"][0]["transform"];
    // The slab is the slope of a 9 m run and a 3 m rise: √90 = 9.487 m long, tilted by atan(3/9) =
    // 18.43 degrees. The factor below converts radians to degrees, and the negative sign raises
    // the far end.
    const float length = slab["scale"][2].get<float>();
    EXPECT_NEAR(length, std::hypot(9.0f, 3.0f), 1e-3f);
    EXPECT_NEAR(slab["rotation"][0].get<float>(), -std::atan2(3.0f, 9.0f) * 57.2957795f, 1e-2f);
}

TEST(MapDescription, RefusesMalformedDescriptions) {
    // In turn: a list instead of an object, a box with three numbers, an unknown prop, a ramp of
    // no size and an unknown kind of piece. Either the constructor or BuildScene may throw.
    const Json bad[] = {Json::array(), Map({{{"box", {0, 0, 0}}}}),
                        Map({{{"prop", "piano"}, {"at", {0, 0, 0}}}}), Map({{{"ramp", {0, 0, 0, 0}}}}),
                        Map({{{"teapot", 1}}})};
    for (const Json& description : bad) {
        EXPECT_THROW(MapDescription(description).BuildScene(Json()), engine::ContentError)
            << description.dump();
    }
}

}  // namespace
