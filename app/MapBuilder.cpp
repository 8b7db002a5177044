// Writes the scene file of each map from its compact description (content/maps/*.json), keeping
// the scene's own match, spawners, player and HUD, then loads the written scene and checks that
// every spawn and patrol point lies on the navigation mesh and is reachable from both sides'
// spawns.
// Usage: map-builder MAP... [--keep-from SCENE] [--no-check] [--content DIR]

#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "app/HeadlessGame.h"
#include "app/MapDescription.h"
#include "app/ToolCommandLine.h"
#include "app/ToolInputs.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Json.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/navigation/NavMeshSystem.h"
#include "engine/scene/ContentFolder.h"

namespace {

namespace fs = std::filesystem;
using engine::Json;

// How far off the mesh a point may stand and still count as on it.
constexpr float POINT_REACH = 0.7f;

Json ReadJson(const fs::path& path) {
    std::ifstream file(path);
    if (!file) throw ToolError(path.string() + ": cannot be read");
    try {
        return Json::parse(file);
    } catch (const std::exception& error) {
        throw ToolError(path.string() + ": " + error.what());
    }
}

fs::path FindMap(const std::string& argument, const fs::path& content) {
    for (const fs::path& candidate : {fs::path(argument), content / argument, content / "maps" / argument}) {
        if (fs::is_regular_file(candidate)) return candidate;
    }
    throw ToolError("map " + argument + ": no such file (looked here, in the content folder and in maps/)");
}

std::vector<engine::Vector3> PointsOf(engine::Engine& engine, const char* group) {
    std::vector<engine::Vector3> points;
    if (engine::GameObject* root = engine.Find(group)) {
        for (const engine::Transform* child : root->GetTransform()->Children())
            points.push_back(child->Position());
    }
    return points;
}

// Every point on the mesh and walkable from the first spawn of both sides. Returns the faults.
std::vector<std::string> CheckReach(const fs::path& content, const std::string& scene) {
    HeadlessGame::Options options;
    options.ContentDir = content;
    HeadlessGame game(options);
    game.LoadScene(scene);
    game.Step();
    engine::Engine& engine = game.GetEngine();
    std::vector<std::string> faults;
    auto* mesh = engine.GetModule<engine::NavMeshSystem>();
    if (!mesh || !mesh->IsBuilt()) return {scene + ": no navigation mesh was built"};
    const auto commandos = PointsOf(engine, "CommandosSpawnPoints");
    const auto enemy = PointsOf(engine, "EnemySpawnPoints");
    if (commandos.empty() || enemy.empty()) return {scene + ": a side has no spawn points"};
    for (const char* group : {"CommandosSpawnPoints", "EnemySpawnPoints", "PatrolPoints"}) {
        const auto points = PointsOf(engine, group);
        for (size_t i = 0; i < points.size(); ++i) {
            const std::string name = std::string(group) + "/Point" + std::to_string(i);
            if (!mesh->SamplePosition(points[i], POINT_REACH).hit) {
                faults.push_back(scene + ": " + name + " is off the navigation mesh");
            } else if (!mesh->Connects(commandos.front(), points[i], POINT_REACH) ||
                       !mesh->Connects(enemy.front(), points[i], POINT_REACH)) {
                faults.push_back(scene + ": " + name + " cannot be reached from both sides' spawns");
            }
        }
    }
    return faults;
}

}  // namespace

int main(int argc, char** argv) {
    ToolCommandLine commandLine("map-builder", "Writes each map's scene file from its map description.");
    std::vector<std::string> maps;
    std::string keepFrom;
    bool noCheck = false;
    commandLine.Options()
        .add_option("maps", maps, "Map descriptions (maps/map1.json, a file path, or map1.json)")
        ->required();
    commandLine.Options().add_option(
        "--keep-from", keepFrom,
        "Scene whose match, spawners, player and HUD are kept (default: the map's "
        "own scene file)");
    commandLine.Options().add_flag("--no-check", noCheck, "Skip the navigation check of the written scenes");
    commandLine.AddContentOption();
    if (const auto exit = commandLine.Parse(argc, argv)) return *exit;
    try {
        const fs::path content = commandLine.ContentFolder();
        engine::Log::SetMinimumLevel(engine::LogLevel::Warning);
        int faults = 0;
        for (const std::string& argument : maps) {
            const MapDescription map(ReadJson(FindMap(argument, content)));
            const fs::path scene = content / map.ScenePath();
            const fs::path keep = keepFrom.empty() ? scene : content / keepFrom;
            const Json previous = fs::is_regular_file(keep) ? ReadJson(keep) : Json();
            const Json written = map.BuildScene(previous);
            engine::ContentFolder::Set(content);
            engine::ContentFolder::Write(map.ScenePath(), written);
            std::cout << "map-builder: wrote " << map.ScenePath() << " (" << written["objects"].size()
                      << " root objects)\n";
            if (noCheck) continue;
            for (const std::string& fault : CheckReach(content, map.ScenePath())) {
                std::cerr << "map-builder: " << fault << '\n';
                ++faults;
            }
        }
        if (faults > 0) return commandLine.Fail(std::to_string(faults) + " navigation fault(s)");
    } catch (const std::exception& error) {
        return commandLine.Fail(error.what());
    }
    return 0;
}
