// Writes the scene file of each map from its compact description (content/maps/*.json), keeping
// the scene's own match, spawners, player and HUD, then loads the written scene and checks its
// spawn and patrol points by the same rules as content-check.
// Usage: map-builder MAP... [--keep-from SCENE] [--no-check] [--content DIR]

#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "app/HeadlessGame.h"
#include "app/MapDescription.h"
#include "app/MapPointRules.h"
#include "app/ToolCommandLine.h"
#include "app/ToolInputs.h"
#include "engine/core/Engine.h"
#include "engine/core/Json.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/navigation/NavMeshSystem.h"
#include "engine/scene/ContentFolder.h"

namespace {

namespace fs = std::filesystem;
using engine::Json;

Json ReadJson(const fs::path& path) {
    std::ifstream file(path);
    if (!file) throw ToolError(path.string() + ": cannot be read");
    try {
        return Json::parse(file);
    } catch (const std::exception& error) {
        throw ToolError(path.string() + ": " + error.what());
    }
}

// What a description's fault is, said with the file that has it.
template <class Step>
auto Described(const fs::path& file, Step step) {
    try {
        return step();
    } catch (const ToolError&) {
        throw;
    } catch (const std::exception& error) {
        throw ToolError(file.string() + ": " + error.what());
    }
}

fs::path FindMap(const std::string& argument, const fs::path& content) {
    for (const fs::path& candidate : {fs::path(argument), content / argument, content / "maps" / argument}) {
        if (fs::is_regular_file(candidate)) return candidate;
    }
    throw ToolError("map " + argument + ": no such file (looked here, in the content folder and in maps/)");
}

// Loads the written scene as the game does and applies the map point rules to it.
std::vector<std::string> CheckPoints(const fs::path& content, const std::string& scene) {
    HeadlessGame::Options options;
    options.ContentDir = content;
    HeadlessGame game(options);
    game.LoadScene(scene);
    game.Step();
    engine::Engine& engine = game.GetEngine();
    const engine::Scene* loaded = engine.ActiveScene();
    if (!loaded) return {scene + ": the scene did not load"};
    return MapPointRules::Faults(loaded->RootObjects(), engine.GetModule<engine::NavMeshSystem>(), scene);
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
            const fs::path file = FindMap(argument, content);
            const MapDescription map = Described(file, [&] { return MapDescription(ReadJson(file)); });
            const fs::path scene = content / Described(file, [&] { return map.ScenePath(); });
            const fs::path keep = keepFrom.empty() ? scene : content / keepFrom;
            // A scene asked for by name must be there: building without it would write the map
            // without its match, spawners, player and HUD.
            if (!keepFrom.empty() && !fs::is_regular_file(keep))
                throw ToolError("--keep-from " + keepFrom + ": no such scene file in " + content.string());
            const Json previous = fs::is_regular_file(keep) ? ReadJson(keep) : Json();
            const Json written = Described(file, [&] { return map.BuildScene(previous); });
            engine::ContentFolder::Set(content);
            engine::ContentFolder::Write(map.ScenePath(), written);
            std::cout << "map-builder: wrote " << map.ScenePath() << " (" << written["objects"].size()
                      << " root objects)\n";
            if (noCheck) continue;
            for (const std::string& fault : CheckPoints(content, map.ScenePath())) {
                std::cerr << "map-builder: " << fault << '\n';
                ++faults;
            }
        }
        if (faults > 0) return commandLine.Fail(std::to_string(faults) + " map point fault(s)");
    } catch (const std::exception& error) {
        return commandLine.Fail(error.what());
    }
    return 0;
}
