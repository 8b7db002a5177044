// Prints the stored analytics design events as JSON lines.
// Usage: events [--data-dir DIR] [--content DIR]
// A data folder that does not exist is reported, never created.
#include <filesystem>
#include <iostream>
#include <string>

#include "app/ToolCommandLine.h"
#include "engine/core/Json.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/LocalAnalytics.h"

// Picks the folder, the user's own when the option is left out, and prints one object per event in
// the order ReadAll returns them.
int main(int argc, char** argv) {
    ToolCommandLine commandLine("events", "Prints the stored analytics design events as JSON lines.");
    std::string dataDir;
    commandLine.Options().add_option("--data-dir", dataDir,
                                     "Data folder to read (default: the user's data folder)");
    commandLine.AddContentOption();
    if (const auto exit = commandLine.Parse(argc, argv)) return *exit;
    try {
        const std::filesystem::path folder =
            dataDir.empty() ? engine::DataFolder::Path() : std::filesystem::path(dataDir);
        // A path that names a plain file ends here too, since is_directory is false for it.
        if (!std::filesystem::is_directory(folder))
            return commandLine.Fail("data folder " + folder.string() + ": there is no such folder");
        for (const engine::AnalyticsEvent& event : engine::LocalAnalytics::ReadAll(folder)) {
            const engine::Json line = {
                {"id", event.Id}, {"session", event.Session}, {"time", event.Time}, {"name", event.Name}};
            // Without an indent argument dump writes no line breaks, which keeps each event on its
            // own line.
            std::cout << line.dump() << '\n';
        }
    } catch (const std::exception& error) {
        // Errors from finding the folder and from reading it both end up here and become the
        // tool's exit code.
        return commandLine.Fail(error.what());
    }
    return 0;
}
