// Loads the project file, every template and every scene of a content folder without running
// anything, prints every content error and exits with 1 when there is any.
// Usage: content-check [FOLDER] [--content DIR]; without either, the repository's content.

#include <algorithm>
#include <filesystem>
#include <iostream>
#include <set>
#include <string>
#include <vector>

#include "app/ContentRules.h"
#include "app/ContentTypes.h"
#include "app/MapPointRules.h"
#include "app/ToolCommandLine.h"
#include "engine/core/ContentError.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/scene/ContentFolder.h"
#include "engine/scene/ContentLoader.h"
#include "engine/scene/ProjectLoader.h"

namespace {

using engine::ContentError;
using engine::ContentFolder;
using engine::Log;

// Prints every line; errors are counted for the exit status.
class CheckSink final : public engine::LogSink {
public:
    void Write(engine::LogLevel level, std::string_view message) override {
        if (level == engine::LogLevel::Error) ++errors;
        (level == engine::LogLevel::Info ? std::cout : std::cerr)
            << engine::LogLevelName(level) << ": " << message << "\n";
    }
    int errors = 0;
};

std::vector<std::string> JsonFiles(const std::filesystem::path& folder) {
    std::vector<std::string> files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
        if (entry.is_regular_file() && entry.path().extension() == ".json") {
            files.push_back(std::filesystem::relative(entry.path(), folder).generic_string());
        }
    }
    std::sort(files.begin(), files.end());
    return files;
}

bool Under(const std::string& path, const char* folder) {
    return path.rfind(folder, 0) == 0;
}

void CheckScene(engine::ContentLoader& loader, const std::string& path) {
    const engine::Json file = ContentFolder::Read(path);
    const std::vector<engine::GameObject*> roots = loader.BuildScene(path, file);
    CheckContentRules(roots, ContentFolder::Describe(path));
    for (const std::string& fault : MapPointRules::Faults(roots, file, ContentFolder::Describe(path)))
        Log::Error(fault);
    for (engine::GameObject* root : roots) engine::Object::DestroyImmediate(root);
}

}  // namespace

int main(int argc, char** argv) {
    ToolCommandLine commandLine("content-check",
                                "Loads every template and scene of a content folder and reports each fault.");
    std::string given;
    commandLine.Options().add_option("folder", given, "Content folder to check (same as --content)");
    commandLine.AddContentOption();
    if (const auto exit = commandLine.Parse(argc, argv)) return *exit;
    std::filesystem::path folder;
    try {
        folder = given.empty() ? commandLine.ContentFolder() : std::filesystem::path(given);
    } catch (const std::exception& error) {
        return commandLine.Fail(error.what());
    }
    if (!std::filesystem::is_directory(folder)) return commandLine.Fail(folder.string() + " is not a folder");
    CheckSink sink;
    Log::SetSink(&sink);
    ContentFolder::Set(folder);
    RegisterContentTypes(engine::Registry::Instance());

    engine::Engine engine;
    engine::ProjectLoader::Load(engine);
    engine::ContentLoader loader(engine);
    const std::vector<std::string> files = JsonFiles(folder);
    std::set<std::string> scenes;
    for (const std::string& path : engine.Settings().Scenes) {
        if (!path.empty()) scenes.insert(std::filesystem::path(path).lexically_normal().generic_string());
    }
    for (const std::string& path : files) {
        if (Under(path, "scenes/")) scenes.insert(path);
    }
    for (const std::string& path : files) {
        try {
            if (Under(path, "templates/")) {
                CheckContentRules({loader.LoadTemplate(path)}, ContentFolder::Describe(path));
            } else if (path != "project.json" && !scenes.count(path)) {
                ContentFolder::Read(path);
            }
        } catch (const std::exception& error) {
            Log::Error(error.what());
        }
    }
    for (const std::string& path : scenes) {
        try {
            CheckScene(loader, path);
        } catch (const std::exception& error) {
            Log::Error(error.what());
        }
    }
    std::cout << "content-check: " << files.size() << " files, " << sink.errors << " errors\n";
    Log::SetSink(nullptr);
    return sink.errors == 0 ? 0 : 1;
}
