// Loads the project file, every template and every scene of a content folder without running
// anything, checks that scenes and templates are in the canonical layout, prints every content
// error and exits with 1 when there is any. --fix-layout rewrites the files that are not.
// Usage: content-check [FOLDER] [--content DIR] [--fix-layout]; without a folder, the repository's.

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "app/ContentRules.h"
#include "app/ContentTypes.h"
#include "app/MapPointRules.h"
#include "app/ToolCommandLine.h"
#include "engine/core/CanonicalJson.h"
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
        // Errors alone decide the exit status. Messages of other levels are printed without being
        // counted, and everything but Info goes to the error stream.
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
            // Paths are relative to the folder and use forward slashes on every platform, because
            // the prefix tests and the lookups in the scene set compare them as plain text.
            files.push_back(std::filesystem::relative(entry.path(), folder).generic_string());
        }
    }
    // Directory iteration has no fixed order; sorting keeps the report the same from run to run.
    std::sort(files.begin(), files.end());
    return files;
}

bool Under(const std::string& path, const char* folder) {
    // Searching backwards from position 0 can match at the start alone, so this is a prefix test:
    // "templates/a.json" is under "templates/", "old/templates/a.json" is not.
    return path.rfind(folder, 0) == 0;
}

// A scene or template that does not parse is reported by its loading; only its layout is looked
// at here.
void CheckLayout(const std::string& path, bool fix) {
    engine::Json file;
    int line = 0;
    try {
        file = ContentFolder::Read(path);
        // The file is read a second time as raw bytes, since the parsed value no longer shows its
        // layout. Binary mode keeps line endings from being translated before the comparison.
        std::ifstream in(ContentFolder::Resolve(path), std::ios::binary);
        const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        line = engine::CanonicalJson::FirstDifferentLine(text);
    } catch (const ContentError&) {
        return;
    }
    // Zero stands for no differing line, so the file is left untouched even with --fix-layout.
    if (line == 0) return;
    if (!fix) {
        Log::Error(ContentFolder::Describe(path) + ": line " + std::to_string(line) +
                   ": not in the canonical layout (content-check --fix-layout rewrites it)");
        return;
    }
    // Writes back the value parsed above. The message that follows is Info, so a rewritten file
    // does not make the run fail.
    ContentFolder::Write(path, file);
    Log::Info(ContentFolder::Describe(path) + ": rewritten in the canonical layout");
}

void CheckScene(engine::ContentLoader& loader, const std::string& path) {
    // The parsed file is needed twice: to build the objects and, beside them, for the map point
    // rules.
    const engine::Json file = ContentFolder::Read(path);
    const std::vector<engine::GameObject*> roots = loader.BuildScene(path, file);
    CheckContentRules(roots, ContentFolder::Describe(path));
    for (const std::string& fault : MapPointRules::Faults(roots, file, ContentFolder::Describe(path)))
        Log::Error(fault);
    // The scene's objects are removed once both sets of rules have seen them, so they do not
    // linger while the next scene is built.
    for (engine::GameObject* root : roots) engine::Object::DestroyImmediate(root);
}

}  // namespace

int main(int argc, char** argv) {
    ToolCommandLine commandLine("content-check",
                                "Loads every template and scene of a content folder and reports each fault.");
    std::string given;
    bool fixLayout = false;
    commandLine.Options().add_option("folder", given, "Content folder to check (same as --content)");
    commandLine.Options().add_flag("--fix-layout", fixLayout,
                                   "Rewrite scenes and templates that are not in the canonical layout");
    commandLine.AddContentOption();
    // A value from Parse is the exit status to end with at once, before any content is touched.
    if (const auto exit = commandLine.Parse(argc, argv)) return *exit;
    std::filesystem::path folder;
    try {
        // A folder given by position wins over --content. Finding the default one may throw, which
        // ends the run as a command-line failure.
        folder = given.empty() ? commandLine.ContentFolder() : std::filesystem::path(given);
    } catch (const std::exception& error) {
        return commandLine.Fail(error.what());
    }
    if (!std::filesystem::is_directory(folder)) return commandLine.Fail(folder.string() + " is not a folder");
    CheckSink sink;
    // Installed before types are registered and the project is loaded, so errors logged by those
    // steps are counted too.
    Log::SetSink(&sink);
    ContentFolder::Set(folder);
    RegisterContentTypes(engine::Registry::Instance());

    engine::Engine engine;
    engine::ProjectLoader::Load(engine);
    engine::ContentLoader loader(engine);
    const std::vector<std::string> files = JsonFiles(folder);
    // Scenes come from two sources, the project's list and the scenes/ folder. The set merges
    // them, and normalising makes "./scenes/a.json" and "scenes/a.json" one entry. A listed scene
    // is tried even when the folder walk found no such file.
    std::set<std::string> scenes;
    for (const std::string& path : engine.Settings().Scenes) {
        if (!path.empty()) scenes.insert(std::filesystem::path(path).lexically_normal().generic_string());
    }
    for (const std::string& path : files) {
        if (Under(path, "scenes/")) scenes.insert(path);
    }
    for (const std::string& path : files) {
        // Each file has its own try, so one that fails is logged and the rest are still checked.
        try {
            if (Under(path, "templates/")) {
                CheckContentRules({loader.LoadTemplate(path)}, ContentFolder::Describe(path));
            } else if (path != "project.json" && !scenes.count(path)) {
                // Other JSON is merely read, to bring out parse errors. Scenes wait for the next
                // loop, and project.json was loaded above.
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
    // Layout comes last, so --fix-layout rewrites files after the loading checks have used them.
    // Files that are neither template nor scene are passed over.
    for (const std::string& path : files) {
        if (!Under(path, "templates/") && !scenes.count(path)) continue;
        try {
            CheckLayout(path, fixLayout);
        } catch (const std::exception& error) {
            Log::Error(error.what());
        }
    }
    std::cout << "content-check: " << files.size() << " files, " << sink.errors << " errors\n";
    // The sink is a local of main, so the log must let go of it before it is destroyed.
    Log::SetSink(nullptr);
    return sink.errors == 0 ? 0 : 1;
}
