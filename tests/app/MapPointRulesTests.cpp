/*
 * Builds small scenes from one JSON fixture and checks the exact list of messages that
 * MapPointRules::Faults gives for them. Every case takes a fresh copy of the fixture, edits it,
 * and passes the same JSON both to the loader and to the rules, so the built objects and the
 * description agree. One HeadlessGame serves all the cases, which is why each case has to destroy
 * the objects it built.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "app/HeadlessGame.h"
#include "app/MapPointRules.h"
#include "engine/core/GameObject.h"
#include "engine/core/Json.h"
#include "engine/scene/ContentLoader.h"

namespace {

namespace fs = std::filesystem;
using engine::Json;

Json Fixture() {
    std::ifstream in(fs::path(PROJECT_SOURCE) / "tests/app/fixtures/stray_points.json");
    return Json::parse(in);
}

// Returns a reference into the scene's own JSON, so that an edit through it reaches the scene that
// is built. A misspelt name throws instead of leaving the scene unchanged.
Json& Named(Json& objects, const std::string& name) {
    for (Json& object : objects) {
        if (object["name"] == name) return object;
    }
    throw std::logic_error("the fixture has no " + name);
}

// `child` counts from zero and so do the point names: moving child 1 of CommandosSpawnPoints
// clears the fault of Point1, not of Point2.
void Place(Json& scene, const std::string& group, int child, std::vector<float> at) {
    Named(scene["objects"], group)["children"][child]["transform"]["position"] = at;
}

// A yard with an island beside it: one spawn off any floor, one patrol point on the island, one
// player spawn inside a spawn-shield gate.
TEST(MapPointRules, NamesTheSceneTheObjectAndThePointOfEachBreach) {
    HeadlessGame::Options options;
    options.ContentDir = fs::path(PROJECT_SOURCE) / "content";
    options.DataDir = fs::temp_directory_path() / ("map-point-rules-" + std::to_string(::getpid()));
    HeadlessGame game(options);
    struct Case {
        const char* name;
        std::function<void(Json&)> change;
        std::vector<std::string> faults;
    };
    const std::string file = "stray.json: ";
    const Case cases[] = {
        {"as written",
         [](Json&) {},
         {file + "CommandosSpawnPoints/Point1 at (0.0, 0.0, 30.0): off the navigation mesh",
          file + "CommandosSpawnPoints/Point2 at (-5.0, 0.0, -8.0): lies inside the spawn-shield volume "
                 "Shields/Gate, which would end the shield of a fighter placed there",
          file + "PatrolPoints/Point1 at (40.0, 0.0, 0.0): cannot be walked to from both sides' spawns"}},
        {"mended",
         [](Json& scene) {
             Place(scene, "CommandosSpawnPoints", 1, {0, 0, -4});
             Place(scene, "PatrolPoints", 1, {-5, 0, 5});
             // Here the gate moves and the spawn stays: Point2 is still at z -8 while the gate
             // goes to z -2.
             Place(scene, "Shields", 0, {-5, 1.5f, -2});
         },
         {}},
        // The gate holds the point where the fighter appears, two metres above the spawn.
        {"gate above the spawn",
         [](Json& scene) {
             Place(scene, "CommandosSpawnPoints", 1, {0, 0, -4});
             Place(scene, "PatrolPoints", 1, {-5, 0, 5});
             // The gate gets the x and z of Point2, so height alone decides this case. The other
             // two points are mended first, to leave this fault alone in the list.
             Place(scene, "Shields", 0, {-5, 2.0f, -8});
             Named(scene["objects"], "Shields")["children"][0]["transform"]["scale"] = {4, 1, 4};
         },
         {file + "CommandosSpawnPoints/Point2 at (-5.0, 0.0, -8.0): lies inside the spawn-shield volume "
                 "Shields/Gate, which would end the shield of a fighter placed there"}},
        {"no navigation settings",
         [](Json& scene) { scene.erase("navigation"); },
         {file + "the scene has bot spawners but no navigation mesh"}},
        {"no spawners",
         [](Json& scene) {
             Json kept = Json::array();
             for (const Json& object : scene["objects"]) {
                 // Looks at the first component only: an object whose first component is something
                 // other than a BoxCollider is dropped, even if a collider follows.
                 if (!object.contains("components") || object["components"][0]["type"] == "BoxCollider")
                     kept.push_back(object);
             }
             scene["objects"] = kept;
         },
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Json scene = Fixture();
        c.change(scene);
        engine::ContentLoader loader(game.GetEngine());
        const std::vector<engine::GameObject*> roots = loader.BuildScene("scenes/stray.json", scene);
        std::vector<std::string> faults = MapPointRules::Faults(roots, scene, "stray.json");
        // The lists are compared element by element, so the expected messages of a case must be
        // written in sorted order.
        std::sort(faults.begin(), faults.end());
        EXPECT_EQ(faults, c.faults);
        for (engine::GameObject* root : roots) engine::Object::DestroyImmediate(root);
    }
    fs::remove_all(options.DataDir);
}

}  // namespace
